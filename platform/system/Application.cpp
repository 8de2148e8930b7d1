/*
 * Opens web, mail and store addresses through the desktop's opener, and answers questions about
 * the machine, its folders and the screen settings. OpenURL passes an address through
 * RefusalReason, then gives an argument list to the launcher held in TheState(), or to
 * StartDetached when none is set. The allowed prefixes, the launcher and the reachability override
 * are shared by the whole process without a lock. Machine details are read from the system at each
 * call, while frame rate and sleep are kept in Screen.
 */
#include "platform/system/Application.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"
#include "platform/core/ShownText.h"
#include "platform/render/Screen.h"
#include "platform/store/SettingsStore.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// Addresses are short; a longer one is not a link anybody meant to open.
constexpr size_t maxAddressBytes = 8192;
// Addresses are cut to this many bytes in log lines.
constexpr size_t loggedAddressBytes = 120;

// Each field has an empty state that means the default: no extra prefixes, StartDetached as
// launcher, and reachability measured rather than given.
struct State {
    std::vector<std::string> prefixes;
    Application::Launcher launcher;
    std::optional<NetworkReachability> reachability;
};

State& TheState() {
    static State state;
    return state;
}

std::string Shown(std::string_view url) {
    return QuotedText(url, loggedAddressBytes);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Why `url` may not be opened; empty when it may.
std::string RefusalReason(std::string_view url) {
    if (url.empty()) return "empty address";
    if (url.size() > maxAddressBytes)
        return "address longer than " + std::to_string(maxAddressBytes) + " bytes";
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so UTF-8 text is accepted; a newline (0x0a) or a NUL is
        // refused.
        if (byte < 0x20 || byte == 0x7f) return "control character in the address";
    }
    static constexpr std::string_view schemes[] = {"http://", "https://", "mailto:"};
    for (std::string_view scheme : schemes) {
        // Something must follow the scheme: "mailto:a" passes, while "mailto:" alone is no longer
        // than its scheme and does not.
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return {};
    }
    for (const std::string& prefix : TheState().prefixes) {
        // Compared byte for byte, unlike the schemes above, and the address must go on past the
        // prefix. An empty prefix would match every address, so it is skipped.
        if (!prefix.empty() && url.size() > prefix.size() && url.substr(0, prefix.size()) == prefix)
            return {};
    }
    return "only http, https and mailto addresses and the store addresses may be opened";
}

// Why a store address prefix may not be allowed; empty when it may: it must begin with the scheme of
// the web or of a store.
std::string PrefixRefusal(std::string_view prefix) {
    static constexpr std::string_view schemes[] = {"http://", "https://", "market://", "itms-apps://",
                                                   "itms-appss://"};
    for (std::string_view scheme : schemes)
        if (StartsWithNoCase(prefix, scheme)) return {};
    return "only http, https and store (market, itms-apps) addresses may be allowed";
}

}  // namespace

// fork, then fork again so the opener is not our child (nothing to reap later); the grandchild tells
// through a close-on-exec pipe whether exec failed.
Result<void> Application::StartDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return MakeError("open address: no program to start");
    // Built before the fork, so the new processes only have to read it. The pointers borrow the
    // strings of `argv`, and execvp needs the closing null.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return MakeError("open address: pipe: " + std::string(strerror(errno)));
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return MakeError("open address: fork: " + std::string(strerror(errno)));
    }
    if (child == 0) {
        close(report[0]);
        pid_t grandchild = fork();
        if (grandchild == 0) {
            int devnull = open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                dup2(devnull, STDIN_FILENO);
                dup2(devnull, STDOUT_FILENO);
            }
            execvp(args[0], args.data());
            // Saved at once, because the write below may change errno.
            int code = errno;
            (void)!write(report[1], &code, sizeof code);
            // _exit skips the exit handlers and the buffered output inherited from the parent,
            // which would otherwise run or be written a second time.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    // The parent must drop its own write end before it reads; with that end open, end of file
    // would never come and the read would block after a successful exec.
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int code = 0;
    ssize_t got;
    do {
        // Waits for the exec, not for the program to finish: a successful exec closes the pipe and
        // gives 0 bytes, a failed one gives the errno as one int.
        got = read(report[0], &code, sizeof code);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    // Checked before `got`: when the second fork fails nothing is written, and the empty pipe
    // alone would look like a successful start.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return MakeError("open address: fork failed");
    if (got == sizeof code) return MakeError("open address: cannot start " + argv[0] + ": " + strerror(code));
    return {};
}

namespace {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return home && home[0] == '/' ? std::string(home) : std::string();
}

std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// PRETTY_NAME of /etc/os-release, unquoted.
std::string DistributionName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        // 12 is the length of "PRETTY_NAME=". A value of "Debian" in quotes has 8 characters, and
        // the 6 between the quotes are kept; the size check stops a lone quote from pairing with
        // itself.
        std::string value = line.substr(12);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

// Interfaces that have a route, from the kernel's IPv4 and IPv6 tables.
std::set<std::string> RoutedInterfaces() {
    std::set<std::string> names;
    std::ifstream v4("/proc/net/route");
    std::string line;
    std::getline(v4, line);  // header
    while (std::getline(v4, line)) {
        std::istringstream fields(line);
        std::string name;
        if (fields >> name) names.insert(name);
    }
    std::ifstream v6("/proc/net/ipv6_route");
    while (std::getline(v6, line)) {
        std::istringstream fields(line);
        // The interface name is the last column of this table, but the first of the IPv4 one.
        std::string field, last;
        while (fields >> field) last = field;
        if (!last.empty()) names.insert(last);
    }
    return names;
}

// Looks for an interface that is both up with an IPv4 or IPv6 address and named in a routing
// table. The answer is local-area for whatever kind of link is found; the carrier value comes only
// from the override.
NetworkReachability MeasureReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    std::set<std::string> up;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // An interface without an address is listed with a null ifa_addr, which must not be
        // followed.
        if (!entry->ifa_addr || !entry->ifa_name) continue;
        int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        unsigned flags = entry->ifa_flags;
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) up.insert(entry->ifa_name);
    }
    freeifaddrs(list);
    if (up.empty()) return NetworkReachability::NotReachable;
    for (const std::string& name : RoutedInterfaces())
        if (up.count(name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
    return NetworkReachability::NotReachable;
}

}  // namespace

Result<void> Application::OpenURL(std::string_view url) {
    std::string reason = RefusalReason(url);
    if (!reason.empty()) {
        std::string message = "open address: refused " + Shown(url) + ": " + reason;
        LogWarning(message);
        return MakeError(message);
    }
    const std::vector<std::string> argv = {"xdg-open", std::string(url)};
    const Launcher& launcher = TheState().launcher;
    // An empty std::function tests false, which selects the default launcher.
    Result<void> started = launcher ? launcher(argv) : StartDetached(argv);
    if (!started) LogError(started.ErrorMessage());
    return started;
}

// Runs the same check as OpenURL but logs nothing, so it can be asked freely. The answer holds
// until the prefixes change.
bool Application::IsAllowedAddress(std::string_view url) {
    return RefusalReason(url).empty();
}

void Application::SetAllowedAddressPrefixes(std::vector<std::string> prefixes) {
    // The prefixes come from the project file: one of another scheme ("file:", "javascript:") or none
    // ("--") would let such addresses, or options, through to the opener.
    std::erase_if(prefixes, [](const std::string& prefix) {
        std::string why = PrefixRefusal(prefix);
        if (!why.empty()) LogWarning("open address: store prefix " + Shown(prefix) + " ignored: " + why);
        return !why.empty();
    });
    // Replaces the former list as a whole; an empty list leaves just the three built-in schemes.
    TheState().prefixes = std::move(prefixes);
}

void Application::SetLauncher(Launcher launcher) {
    TheState().launcher = std::move(launcher);
}

std::string Application::ProductName() {
    const ProjectSettings* project = AssetDatabase::Project();
    return project && !project->productName.empty() ? project->productName : std::string("Limber");
}

std::string Application::PersistentDataPath() {
    return SettingsStore::DataDir();
}

// Only builds the path and does not create the folder. A relative XDG_CACHE_HOME is passed over in
// favour of the home folder.
std::string Application::TemporaryCachePath() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "limber").string();
    std::string home = HomeFolder();
    if (home.empty()) return {};
    return (fs::path(home) / ".cache" / "limber").string();
}

std::string Application::StreamingAssetsPath() {
    return AssetDatabase::Root().string();
}

int Application::TargetFrameRate() {
    return Screen::targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    Screen::targetFrameRate = framesPerSecond;
}

bool Application::NeverSleep() {
    return Screen::neverSleep;
}

void Application::SetNeverSleep(bool value) {
    Screen::neverSleep = value;
}

// Without an override every call measures afresh, walking the interfaces and reading the routing
// tables, so a change of network shows at the next call.
NetworkReachability Application::InternetReachability() {
    if (TheState().reachability) return *TheState().reachability;
    return MeasureReachability();
}

void Application::SetReachabilityOverride(std::optional<NetworkReachability> value) {
    TheState().reachability = value;
}

// Gives "<product> (x86_64)", or "desktop (x86_64)" when the product name file is missing or its
// first line is empty.
std::string Application::DeviceModel() {
    std::string product = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
    utsname names{};
    std::string machine = uname(&names) == 0 ? names.machine : "unknown";
    if (!product.empty()) return product + " (" + machine + ")";
    return "desktop (" + machine + ")";
}

std::string Application::OperatingSystem() {
    utsname names{};
    std::string kernel = uname(&names) == 0 ? std::string(names.sysname) + " " + names.release : "Linux";
    std::string distribution = DistributionName();
    return distribution.empty() ? kernel : kernel + " / " + distribution;
}

void Application::Reset() {
    State& state = TheState();
    state.prefixes.clear();
    state.launcher = nullptr;
    state.reachability.reset();
}

}  // namespace platform
