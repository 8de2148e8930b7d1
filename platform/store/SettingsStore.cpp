#include "platform/store/SettingsStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>

#include "platform/core/CheckedFile.h"
#include "platform/core/Log.h"
#include "platform/core/ShownText.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// The value column has no declared type, so SQLite keeps each value's storage class (INTEGER, REAL,
// TEXT) exactly as written; a read compares that class with the type asked for.
// Several processes may open a fresh file at once: the table is made only if absent, inside a
// transaction that takes the write lock first, so no two of them race between looking and creating.
constexpr const char* schemaSql =
    "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value); COMMIT";
constexpr const char* getSql = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* putSql = "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)";
constexpr const char* deleteSql = "DELETE FROM settings WHERE key = ?1";
constexpr const char* deleteAllSql = "DELETE FROM settings";

// Another process holding the write lock (a second copy of the game) gets this long before a write fails.
constexpr int busyTimeoutMs = 500;
// Opening may meet locks the busy handler does not wait for (another process switching the file to the
// write-ahead log, or recovering it); such steps are tried again until this much time has passed.
constexpr auto openRetryLimit = std::chrono::seconds(5);
constexpr auto openRetryPause = std::chrono::milliseconds(5);
// Keys in log lines are cut to this many bytes; a key may be megabytes long.
constexpr size_t loggedKeyBytes = 80;

std::string Quoted(std::string_view key) {
    return QuotedText(key, loggedKeyBytes);
}

// Binds text without copying: every statement is stepped and reset inside the call that bound it.
// An empty view may carry a null pointer, which SQLite would bind as NULL rather than as "".
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

// Leaves a statement ready for its next use however the call that stepped it returns.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

bool IsBusyCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Runs `step` (returning an SQLite code) again while another process holds a lock, up to the limit.
template <class Step>
int RetryWhileBusy(Step step) {
    const auto deadline = std::chrono::steady_clock::now() + openRetryLimit;
    int rc = step();
    while (IsBusyCode(rc) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(openRetryPause);
        rc = step();
    }
    return rc;
}

bool IsBadFileCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Renames a bad store and its write-ahead log and index files to a unique sibling name; nothing is
// deleted. The log must go too: left beside a fresh file, SQLite would replay its pages into it.
Result<std::string> MoveAside(const std::string& path) {
    static constexpr const char* sidecars[] = {"-wal", "-shm"};
    const std::string base = path + ".bad-" + UtcStamp();
    std::string aside = base;
    for (int n = 2; Exists(aside) || Exists(aside + "-wal") || Exists(aside + "-shm"); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) return MakeError(path + ": cannot move the bad store aside to " + aside + ": " + ec.message());
    for (const char* sidecar : sidecars) {
        if (!Exists(path + sidecar)) continue;
        fs::rename(path + sidecar, aside + sidecar, ec);
        if (ec) {
            return MakeError(path + sidecar + ": cannot move aside to " + aside + sidecar + ": " +
                             ec.message());
        }
    }
    return aside;
}

enum class OpenFailure { None, BadFile, Other };

}  // namespace

struct SettingsStore::Impl {
    struct Attempt {
        std::unique_ptr<Impl> impl;
        OpenFailure failure = OpenFailure::None;
        std::string reason;
    };
    static Attempt TryOpen(const std::string& path);

    sqlite3* db = nullptr;
    std::string path;  // empty in memory
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    ~Impl() {
        for (sqlite3_stmt* statement : {get, put, remove, removeAll}) sqlite3_finalize(statement);
        sqlite3_close_v2(db);
    }

    std::string Name() const { return path.empty() ? std::string("in-memory settings store") : path; }
    std::string LastError() const { return db ? sqlite3_errmsg(db) : "store is not open"; }

    // Steps `get` for `key`; true when positioned on the key's row. A failed read is logged and reads as
    // an absent key, so callers get their default.
    bool Find(std::string_view key) const {
        int rc = BindText(get, 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_step(get);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) LogError(Name() + ": cannot read setting " + Quoted(key) + ": " + LastError());
        return false;
    }

    // Steps a bound write statement; outside a transaction SQLite commits it before returning.
    // `what` names the operation for the error; it is only worked out on failure, as writes run
    // every attempt and mostly succeed.
    template <class What>
    Result<void> Run(sqlite3_stmt* statement, int bindResult, What what) {
        int rc = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
        if (rc == SQLITE_DONE) return {};
        std::string reason = bindResult == SQLITE_OK ? LastError() : sqlite3_errstr(bindResult);
        std::string message = Name() + ": cannot " + what() + ": " + reason;
        LogError(message);
        return MakeError(message);
    }

    template <class BindValue>
    Result<void> Put(std::string_view key, BindValue bindValue) {
        ResetOnExit reset{put};
        int rc = BindText(put, 1, key);
        if (rc == SQLITE_OK) rc = bindValue(put);
        return Run(put, rc, [key] { return "write setting " + Quoted(key); });
    }
};

// Steps a one-row query; on SQLITE_ROW `text` holds its first column.
static int QueryText(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* column = sqlite3_column_text(statement, 0);
        text = column ? reinterpret_cast<const char*>(column) : "";
    }
    sqlite3_finalize(statement);
    return rc;
}

// Opens the file and checks it end to end (header, pages, schema) so a bad file is found here, where it
// can be moved aside, and not on some later read. The checks only read: a file that fails them is moved
// aside exactly as it was found.
SettingsStore::Impl::Attempt SettingsStore::Impl::TryOpen(const std::string& path) {
    Attempt attempt;
    attempt.impl = std::make_unique<Impl>();
    Impl& impl = *attempt.impl;
    impl.path = path;
    // Finalizing a failed statement may clear the connection's message; the code still names the fault.
    auto fail = [&](OpenFailure kind, int code) {
        attempt.failure = kind;
        attempt.reason = sqlite3_errcode(impl.db) == code ? impl.LastError() : sqlite3_errstr(code);
        return std::move(attempt);
    };
    auto classify = [](int code) { return IsBadFileCode(code) ? OpenFailure::BadFile : OpenFailure::Other; };
    // A table of our name but another shape (some other program's file) fails to prepare.
    auto prepareAll = [&impl]() {
        const std::pair<sqlite3_stmt**, const char*> statements[] = {{&impl.get, getSql},
                                                                     {&impl.put, putSql},
                                                                     {&impl.remove, deleteSql},
                                                                     {&impl.removeAll, deleteAllSql}};
        for (auto [statement, sql] : statements) {
            int rc = sqlite3_prepare_v3(impl.db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    };
    auto prepareFailure = [](int code) {
        return code == SQLITE_NOMEM ? OpenFailure::Other : OpenFailure::BadFile;
    };

    const bool memory = path.empty();
    int rc = sqlite3_open_v2(memory ? ":memory:" : path.c_str(), &impl.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(OpenFailure::Other, rc);
    sqlite3_extended_result_codes(impl.db, 1);
    sqlite3_busy_timeout(impl.db, busyTimeoutMs);

    // A file we may not write "opens" read-only, and then every write of the run would fail: say so now,
    // so the caller can keep the values somewhere that works.
    if (!memory && sqlite3_db_readonly(impl.db, "main") == 1) {
        attempt.failure = OpenFailure::Other;
        attempt.reason = "the file is read-only";
        return attempt;
    }

    std::string text;
    rc = RetryWhileBusy([&] { return QueryText(impl.db, "PRAGMA quick_check", text); });
    if (rc != SQLITE_ROW) return fail(classify(rc), rc);
    if (text != "ok") {
        attempt.failure = OpenFailure::BadFile;
        attempt.reason = "integrity check failed: " + text;
        return attempt;
    }
    // A file holding anything but our table is some other program's database: it is moved aside like a
    // bad file, never given our table or switched to the write-ahead log.
    rc = RetryWhileBusy([&] {
        return QueryText(impl.db,
                         "SELECT name FROM sqlite_schema WHERE name NOT IN "
                         "('settings', 'sqlite_autoindex_settings_1') LIMIT 1",
                         text);
    });
    if (rc == SQLITE_ROW) {
        attempt.failure = OpenFailure::BadFile;
        attempt.reason = "another program's database (it holds " + Quoted(text) + ")";
        return attempt;
    }
    if (rc != SQLITE_DONE) return fail(classify(rc), rc);
    rc = RetryWhileBusy(
        [&] { return QueryText(impl.db, "SELECT 1 FROM sqlite_schema WHERE name = 'settings'", text); });
    const bool hasTable = rc == SQLITE_ROW;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(classify(rc), rc);
    if (hasTable && (rc = prepareAll()) != SQLITE_OK) return fail(prepareFailure(rc), rc);

    if (!memory) {
        rc = RetryWhileBusy([&] { return QueryText(impl.db, "PRAGMA journal_mode=WAL", text); });
        if (rc != SQLITE_ROW) return fail(classify(rc), rc);
        // Some file systems cannot share the WAL index; the rollback journal is just as safe, only slower.
        if (text != "wal") LogWarning(path + ": write-ahead logging unavailable, using the rollback journal");
        // FULL syncs the log on every commit: a write once returned survives a power cut, not only a crash.
        rc = sqlite3_exec(impl.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(classify(rc), rc);
    }
    if (!hasTable) {
        rc = RetryWhileBusy([&] {
            int code = sqlite3_exec(impl.db, schemaSql, nullptr, nullptr, nullptr);
            // A failed step leaves the transaction open; end it before trying again.
            if (code != SQLITE_OK && !sqlite3_get_autocommit(impl.db))
                sqlite3_exec(impl.db, "ROLLBACK", nullptr, nullptr, nullptr);
            return code;
        });
        if (rc != SQLITE_OK) return fail(classify(rc), rc);
        if ((rc = prepareAll()) != SQLITE_OK) return fail(prepareFailure(rc), rc);
    }
    return attempt;
}

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;
SettingsStore::~SettingsStore() = default;

Result<SettingsStore> SettingsStore::Open(const std::string& path) {
    if (path.empty()) return MakeError("settings store: empty file path");
    // The log growing past a file-size limit must fail a write, not end the game.
    CheckedFile::IgnoreFileSizeSignal();
    Impl::Attempt attempt = Impl::TryOpen(path);
    if (attempt.failure == OpenFailure::Other) {
        return MakeError(path + ": cannot open the settings store: " + attempt.reason);
    }
    if (attempt.failure == OpenFailure::BadFile) {
        attempt.impl.reset();  // the file must be closed before it is renamed
        Result<std::string> aside = MoveAside(path);
        if (!aside) return MakeError(aside.ErrorMessage());
        LogWarning(path + ": not a usable settings database (" + attempt.reason + "); moved it aside to " +
                   aside.Value() + " and started a fresh store");
        attempt = Impl::TryOpen(path);
        if (attempt.failure != OpenFailure::None) {
            return MakeError(path + ": cannot start a fresh settings store: " + attempt.reason);
        }
    }
    return SettingsStore(std::move(attempt.impl));
}

SettingsStore SettingsStore::OpenInMemory() {
    return SettingsStore(Impl::TryOpen("").impl);
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    ResetOnExit reset{impl->get};
    if (!impl->Find(key) || sqlite3_column_type(impl->get, 0) != SQLITE_INTEGER) return defaultValue;
    // Only this store writes the file, but a 64-bit value put there by hand is not a 32-bit integer.
    sqlite3_int64 value = sqlite3_column_int64(impl->get, 0);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return defaultValue;
    }
    return static_cast<int32_t>(value);
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    ResetOnExit reset{impl->get};
    if (!impl->Find(key) || sqlite3_column_type(impl->get, 0) != SQLITE_FLOAT) return defaultValue;
    // Only this store writes the file, but a double put there by hand may not fit a float: converting a
    // finite value beyond the float range is undefined. Infinities are kept (they are written as such).
    double value = sqlite3_column_double(impl->get, 0);
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return defaultValue;
    return static_cast<float>(value);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    ResetOnExit reset{impl->get};
    if (!impl->Find(key) || sqlite3_column_type(impl->get, 0) != SQLITE_TEXT)
        return std::string(defaultValue);
    const unsigned char* text = sqlite3_column_text(impl->get, 0);
    int bytes = sqlite3_column_bytes(impl->get, 0);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
                : std::string();
}

Result<void> SettingsStore::SetInt(std::string_view key, int32_t value) {
    return impl->Put(key, [value](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 2, value); });
}

Result<void> SettingsStore::SetFloat(std::string_view key, float value) {
    // SQLite turns NaN into NULL; storing it would claim a write that reads back as the default.
    if (std::isnan(value)) {
        std::string message =
            impl->Name() + ": cannot write setting " + Quoted(key) + ": value is not a number";
        LogError(message);
        return MakeError(message);
    }
    return impl->Put(key, [value](sqlite3_stmt* s) { return sqlite3_bind_double(s, 2, value); });
}

Result<void> SettingsStore::SetString(std::string_view key, std::string_view value) {
    return impl->Put(key, [value](sqlite3_stmt* s) { return BindText(s, 2, value); });
}

bool SettingsStore::HasKey(std::string_view key) const {
    ResetOnExit reset{impl->get};
    return impl->Find(key);
}

Result<void> SettingsStore::DeleteKey(std::string_view key) {
    ResetOnExit reset{impl->remove};
    return impl->Run(impl->remove, BindText(impl->remove, 1, key),
                     [key] { return "delete setting " + Quoted(key); });
}

Result<void> SettingsStore::DeleteAll() {
    ResetOnExit reset{impl->removeAll};
    return impl->Run(impl->removeAll, SQLITE_OK, [] { return std::string("delete all settings"); });
}

const std::string& SettingsStore::Path() const {
    return impl->path;
}

namespace {

struct SharedState {
    std::string dataDir;  // empty: the default
    std::unique_ptr<SettingsStore> store;
};

SharedState& TheShared() {
    static SharedState state;
    return state;
}

SettingsStore OpenSharedStore(const std::string& dir) {
    const std::string fallback = "; settings are kept in memory for this run";
    if (dir.empty()) {
        LogWarning("settings store: no data folder is known (HOME is not set)" + fallback);
        return SettingsStore::OpenInMemory();
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        LogWarning(dir + ": cannot create the data folder: " + ec.message() + fallback);
        return SettingsStore::OpenInMemory();
    }
    Result<SettingsStore> store = SettingsStore::Open((fs::path(dir) / SettingsStore::fileName).string());
    if (!store) {
        LogWarning(store.ErrorMessage() + fallback);
        return SettingsStore::OpenInMemory();
    }
    return std::move(store).Value();
}

}  // namespace

SettingsStore& SettingsStore::Shared() {
    SharedState& state = TheShared();
    if (!state.store) state.store = std::make_unique<SettingsStore>(OpenSharedStore(DataDir()));
    return *state.store;
}

void SettingsStore::SetDataDir(std::string dir) {
    SharedState& state = TheShared();
    state.store.reset();
    state.dataDir = std::move(dir);
}

std::string SettingsStore::DataDir() {
    const std::string& dir = TheShared().dataDir;
    return dir.empty() ? DefaultDataDir() : dir;
}

std::string SettingsStore::DefaultDataDir() {
    // XDG asks that a relative XDG_DATA_HOME be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "limber").string();
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    if (!home || !home[0]) return {};
    return (fs::path(home) / ".local" / "share" / "limber").string();
}

void SettingsStore::CloseShared() {
    TheShared().store.reset();
}

}  // namespace platform
