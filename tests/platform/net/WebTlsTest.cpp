// TLS peers are verified: a server whose certificate no authority signed is refused, whatever it serves.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>

#include "platform/net/WebRequest.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WebSteps.h"
#include "tools/web-fixture/WebFixture.h"

namespace {

// A key and a certificate for 127.0.0.1 signed by that key alone, written as PEM files.
bool MakeSelfSignedCertificate(const std::string& certificatePath, const std::string& keyPath) {
    // Returns true when both files were written. OpenSSL's objects are owned here and freed on the
    // single way out, whichever step failed.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    bool made = key && certificate;
    if (made) {
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Valid from an hour ago to an hour ahead, so the dates give no ground for refusal.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer equal to subject is what makes it self-signed. The name is copied, so its entry
        // has to be added before this call.
        X509_set_issuer_name(certificate, name);
        // Signing comes last because the signature covers the fields set above; it returns the
        // signature's size, or 0 on failure.
        made = X509_sign(certificate, key, EVP_sha256()) > 0;
    }
    if (made) {
        FILE* out = std::fopen(certificatePath.c_str(), "w");
        made = out && PEM_write_X509(out, certificate);
        if (out) std::fclose(out);
        out = std::fopen(keyPath.c_str(), "w");
        // Without a cipher the key is written unencrypted, so no password is needed to read it.
        // Testing `made` first keeps an earlier failure.
        made = made && out && PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
        if (out) std::fclose(out);
    }
    // Both free functions accept null, which covers a creation that failed.
    X509_free(certificate);
    EVP_PKEY_free(key);
    return made;
}

class WebTlsTest : public limber::testing::EngineFixture {};

TEST_F(WebTlsTest, AnUnverifiedPeerIsRefused) {
    limber::testing::TempFolder folder("tls");
    ASSERT_TRUE(MakeSelfSignedCertificate(folder / "cert.pem", folder / "key.pem"));
    tools::WebFixture server({}, tools::WebFixtureTls{folder / "cert.pem", folder / "key.pem"});
    ASSERT_NE(server.Start(), 0);
    server.SetBody("/secret.txt", "should not be read");
    platform::WebRequest request(server.Url("/secret.txt"));
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(request.Url().rfind("https://", 0), 0u);
    request.Send();
    ASSERT_TRUE(limber::testing::StepUntil(engine, [&] { return request.IsDone(); }));
    EXPECT_FALSE(request.Succeeded());
    // Asking for this word keeps a timeout or a refused connection from passing as a failed
    // verification.
    EXPECT_NE(request.Error().find("certificate"), std::string::npos) << request.Error();
    EXPECT_TRUE(request.Text().empty());
}

}  // namespace
