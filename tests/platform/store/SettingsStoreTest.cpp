/*
 * Exercises a typed key and value store kept in an SQLite file: persistence, refusal of bad
 * values, recovery from unusable files, locking, and the process-wide shared store. The fixture
 * gives each test a temporary folder, and OpenStore() opens settings.db inside it. Tests usually
 * close a store by ending its scope and open it again, so that what they read comes from disk.
 * Others reach the file from outside, through a raw SQLite connection, by rewriting its bytes, or
 * from child processes, and then check the return values, the captured log and the files left in
 * the folder.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::Result;
using platform::SettingsStore;

namespace {

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened yields an empty
// string, so callers that need content check the size or existence themselves.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Searching backwards from position 0 can match only at the very start of the line, so this is a
// prefix test that does not scan the rest.
bool AnyLineStartsWith(const LogCapture& log, const std::string& prefix) {
    for (const std::string& line : log.Lines()) {
        if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

bool AnyLineContains(const LogCapture& log, const std::string& part) {
    for (const std::string& line : log.Lines()) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

// A second, raw connection to the same file, as another process would have.
class RawConnection {
public:
    // SQLite creates a missing file on the first write, which lets tests build databases of a
    // foreign shape through this class as well as inspect the store's own.
    explicit RawConnection(const std::string& path) { sqlite3_open(path.c_str(), &db); }
    ~RawConnection() { sqlite3_close(db); }
    // Gives the first column of the first row, or an empty string when the statement fails or
    // finds no row. The text is copied before the finalize, which frees SQLite's buffer.
    std::string Text(const char* sql) {
        sqlite3_stmt* s = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
        return out;
    }
    // Runs one or more statements separated by semicolons and returns SQLite's result code, which
    // callers may compare with SQLITE_OK.
    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* db = nullptr;
};

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "limber-store-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in place, so it needs the string's
        // own writable buffer, and dir is taken from it afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The data folder is shared by the whole process, so it is reset before this test's folder
        // goes and the next test does not inherit a deleted path.
        SettingsStore::SetDataDir("");
        std::error_code ec;
        // The error_code overload reports trouble through ec instead of throwing out of the
        // teardown.
        fs::remove_all(dir, ec);
    }

    std::string StorePath() const { return (dir / "settings.db").string(); }

    // On failure this records the error and returns nullopt, but does not end the test:
    // ADD_FAILURE lets execution go on, so each caller must assert the result before using it. The
    // connection closes when the returned optional is reset or leaves scope.
    std::optional<SettingsStore> OpenStore() {
        Result<SettingsStore> store = SettingsStore::Open(StorePath());
        if (!store) {
            ADD_FAILURE() << store.ErrorMessage();
            return std::nullopt;
        }
        return std::move(store).Value();
    }

    // Finds the stores that were moved aside, by name prefix. SQLite's -wal and -shm companions
    // are left out, so one moved store counts as one file. Directory order is unspecified, so
    // tests should not rely on the order of the result.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("settings.db.bad-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    fs::path dir;
};

TEST_F(SettingsStoreTest, EveryTypePersistsAcrossReopenAndDeletesPersistToo) {
    const float inf = std::numeric_limits<float>::infinity();
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->SetInt("neg", -7));
        EXPECT_TRUE(store->SetInt("max", std::numeric_limits<int32_t>::max()));
        EXPECT_TRUE(store->SetInt("min", std::numeric_limits<int32_t>::min()));
        EXPECT_TRUE(store->SetFloat("tenth", 0.1f));
        EXPECT_TRUE(store->SetFloat("inf", inf));
        EXPECT_TRUE(store->SetString("name", "Player"));
        EXPECT_TRUE(store->SetString("empty", ""));
        // One key holds one value of one type: the text written next replaces this integer, and
        // after reopening GetInt gives its default of -1 for the key.
        EXPECT_TRUE(store->SetInt("retyped", 3));
        EXPECT_TRUE(store->SetString("retyped", "now text"));
        EXPECT_TRUE(store->SetInt("gone", 1));
        EXPECT_TRUE(store->DeleteKey("gone"));
        // Deleting a key that does not exist counts as success.
        EXPECT_TRUE(store->DeleteKey("never there"));
    }
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("neg"), -7);
        EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int32_t>::max());
        EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int32_t>::min());
        // Exact equality is intended: a float widened to SQLite's 8-byte real and narrowed again
        // gives the same float.
        EXPECT_EQ(store->GetFloat("tenth"), 0.1f);
        EXPECT_EQ(store->GetFloat("inf"), inf);
        EXPECT_EQ(store->GetString("name"), "Player");
        EXPECT_TRUE(store->HasKey("empty"));
        // The default differs from the stored value on purpose, so an empty string that was saved
        // can be told from a key that is absent.
        EXPECT_EQ(store->GetString("empty", "default"), "");
        EXPECT_EQ(store->GetString("retyped"), "now text");
        EXPECT_EQ(store->GetInt("retyped", -1), -1);
        EXPECT_FALSE(store->HasKey("gone"));
        // Run just before the scope closes the store, so the third opening shows that the clearing
        // reached the disk too.
        EXPECT_TRUE(store->DeleteAll());
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    for (const char* key : {"neg", "max", "tenth", "name", "empty", "retyped"})
        EXPECT_FALSE(store->HasKey(key)) << key;
}

// A write is on disk when the call returns: a process killed without closing the store loses nothing.
TEST_F(SettingsStoreTest, WriteSurvivesAProcessThatDiesWithoutClosing) {
    // The child opens its own connection after the fork, since an SQLite connection must not be
    // carried across one. The parent has none open at this point.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Result<SettingsStore> store = SettingsStore::Open(StorePath());
        bool ok = store && store->SetInt("StageNum", 12) && store->SetString("Name", "Ann");
        _exit(ok ? 0 : 1);  // no destructors: the connection is never closed
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Both parts are needed: a child killed by a signal has no exit code to read, and a non-zero
    // code means that its open or one of its writes failed.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("StageNum"), 12);
    EXPECT_EQ(store->GetString("Name"), "Ann");
}

TEST_F(SettingsStoreTest, AbsentKeyOrOtherTypeReadsTheDefault) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("int", 5));
    ASSERT_TRUE(store->SetFloat("float", 2.0f));  // integral, yet still a float
    // Text that looks like a number stays text: GetInt and GetFloat must give their defaults for
    // it, not 7.
    ASSERT_TRUE(store->SetString("text", "7"));
    struct Case {
        const char* key;
        int32_t asInt;
        float asFloat;
        const char* asString;
    };
    const Case cases[] = {
        {"int", 5, -1.0f, "d"},
        {"float", -1, 2.0f, "d"},
        {"text", -1, -1.0f, "7"},
        {"absent", -1, -1.0f, "d"},
    };
    // Each key is read as all three types, so a row passes only if the matching type gives the
    // value and the others give the default.
    for (const Case& c : cases) {
        EXPECT_EQ(store->GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(store->GetFloat(c.key, -1.0f), c.asFloat) << c.key;
        EXPECT_EQ(store->GetString(c.key, "d"), c.asString) << c.key;
    }
    EXPECT_FALSE(store->HasKey("absent"));

    // NaN would be stored as NULL and read back as the default, so it is refused rather than claimed.
    LogCapture log;
    // The refusal shows in three ways: a failed result, no row under the key, and a log line
    // holding the same message as the result.
    Result<void> nan = store->SetFloat("nan", std::nanf(""));
    EXPECT_FALSE(nan);
    EXPECT_FALSE(store->HasKey("nan"));
    EXPECT_TRUE(log.Contains(nan.ErrorMessage()));
}

TEST_F(SettingsStoreTest, FileIsInWalMode) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("k", 1));
    // Journal mode WAL is recorded in the database file itself, so a separate connection sees the
    // mode that the store chose.
    EXPECT_EQ(RawConnection(StorePath()).Text("PRAGMA journal_mode"), "wal");
}

TEST_F(SettingsStoreTest, BadFileIsMovedAsideAndAFreshStoreStarts) {
    // A real store, large enough that cutting it in half loses table pages.
    std::string realBytes;
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(store->SetString("key" + std::to_string(i), std::string(1000, 'v')));
    }
    // Read only after the scope above has closed the store: the last connection to close folds the
    // write-ahead log into the main file, so these bytes hold the whole database. With 200 values
    // of 1000 bytes it must exceed 100000.
    realBytes = ReadBytes(StorePath());
    ASSERT_GT(realBytes.size(), 100000u);
    fs::remove(StorePath());
    {
        RawConnection other(StorePath());
        // The right table name with the wrong columns, so a check that looked for the name alone
        // would accept this file.
        other.Exec("CREATE TABLE settings (x)");
    }
    const std::string otherShape = ReadBytes(StorePath());
    fs::remove(StorePath());
    {
        RawConnection other(StorePath());
        other.Exec(
            "CREATE TABLE accounts (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO accounts VALUES (1, "
            "'a')");
    }
    const std::string foreign = ReadBytes(StorePath());
    fs::remove(StorePath());

    struct Case {
        const char* name;
        std::string bytes;
    };
    // Pages after the first spoilt, the header and schema page intact: only the integrity check sees it.
    std::string damaged = realBytes;
    // Spoils offsets 8192 to 49151, which with 4096-byte pages are the third to the twelfth. The
    // value changes with i, so the damage is not one repeated byte.
    for (size_t i = 2 * 4096; i < 12 * 4096 && i < damaged.size(); ++i) damaged[i] = char(0xa5 ^ (i * 31));
    const Case cases[] = {
        {"garbage bytes", std::string(5000, '\x5a') + "not a database at all"},
        {"damaged pages behind an intact header", damaged},
        {"truncated database", realBytes.substr(0, realBytes.size() / 2)},
        {"database of another shape", otherShape},
        {"another program's database", foreign},  // must not get our table nor the write-ahead log
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Twice in a row, so the second move must find a name of its own.
        for (int round = 1; round <= 2; ++round) {
            // Replaces the fresh store left by the round before. That store was closed when the
            // round's scope ended, so no open connection or leftover log interferes with the new
            // bytes.
            WriteBytes(StorePath(), c.bytes);
            LogCapture log;
            auto store = OpenStore();
            ASSERT_TRUE(store);
            EXPECT_TRUE(AnyLineStartsWith(log, StorePath() + ": not a usable settings database"))
                << log.Lines().size();
            std::vector<fs::path> aside = AsideFiles();
            // In round 2 both moved files must be there: a name used twice would overwrite the
            // first and leave only one.
            ASSERT_EQ(aside.size(), static_cast<size_t>(round));
            for (const fs::path& file : aside) EXPECT_TRUE(ReadBytes(file) == c.bytes) << file;  // unchanged

            // The damaged and the truncated case come from a store that had key1, so finding it
            // here would mean that old content had leaked into the new store.
            EXPECT_FALSE(store->HasKey("key1"));
            EXPECT_TRUE(store->SetInt("fresh", round));
            // Closes the store first, so that the next opening reads the file afresh.
            store.reset();
            LogCapture reopenLog;
            auto reopened = OpenStore();
            ASSERT_TRUE(reopened);
            EXPECT_EQ(reopened->GetInt("fresh"), round);
            // Opening a healthy store must be silent, which also shows that the replacement is not
            // itself taken for a bad file.
            EXPECT_TRUE(reopenLog.Lines().empty());
        }
        // Clears the moved files so that the next case again counts from one.
        for (const fs::path& file : AsideFiles()) fs::remove(file);
        fs::remove(StorePath());
    }
}

TEST_F(SettingsStoreTest, ALinkToAnotherProgramsDatabaseIsMovedAsideAndItsTargetLeftAlone) {
    const std::string target = (dir / "other.db").string();
    {
        RawConnection other(target);
        other.Exec("CREATE TABLE notes (text)");
    }
    const std::string before = ReadBytes(target);
    // The store path is now a link, so writing through it would change the other program's file.
    fs::create_symlink(target, StorePath());
    auto store = OpenStore();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->SetInt("k", 1));
    EXPECT_EQ(ReadBytes(target), before);
    // A log file beside the target would show that it had been opened and switched to write-ahead
    // mode before being rejected.
    EXPECT_FALSE(fs::exists(target + "-wal"));
    EXPECT_FALSE(fs::is_symlink(StorePath()));
    ASSERT_EQ(AsideFiles().size(), 1u);
    // What moved is the link itself, not the database that it points to.
    EXPECT_TRUE(fs::is_symlink(AsideFiles()[0]));
}

TEST_F(SettingsStoreTest, AWritePastTheFileSizeLimitFailsAndThePlayGoesOn) {
    // The body runs in a child process, so the lowered limit does not touch the other tests. The
    // limit is 65536 bytes, while 400 values of 1000 bytes need far more, so some write must fail.
    // Passing the limit also raises SIGXFSZ, which kills a process by default, so exit code 0
    // requires that the signal did not. The child further checks that at least one write succeeded
    // first, that the failing key was logged, and that key0 can still be read.
    EXPECT_EXIT(
        {
            auto store = OpenStore();
            rlimit tight{};
            getrlimit(RLIMIT_FSIZE, &tight);
            tight.rlim_cur = 64 * 1024;
            setrlimit(RLIMIT_FSIZE, &tight);
            LogCapture log;
            int failed = -1;
            for (int i = 0; i < 400 && failed < 0; ++i)
                if (!store->SetString("key" + std::to_string(i), std::string(1000, 'v'))) failed = i;
            bool logged =
                AnyLineContains(log, ": cannot write setting \"key" + std::to_string(failed) + "\"");
            std::exit(failed > 0 && logged && store->GetString("key0") == std::string(1000, 'v') ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Faults that are not the file's content are reported, and the file is left where it is.
TEST_F(SettingsStoreTest, UnopenablePathIsAnErrorAndNothingIsMoved) {
    // Open does not create missing parent folders. The shared store does, as the data folder test
    // below shows.
    Result<SettingsStore> missingFolder = SettingsStore::Open((dir / "no" / "such" / "settings.db").string());
    EXPECT_FALSE(missingFolder);
    EXPECT_FALSE(fs::exists(dir / "no"));

    // A folder stands where the file should be. It must be neither replaced nor moved aside, and
    // the error must name the path.
    fs::create_directory(StorePath());
    Result<SettingsStore> folder = SettingsStore::Open(StorePath());
    EXPECT_FALSE(folder);
    EXPECT_NE(folder.ErrorMessage().find(StorePath()), std::string::npos) << folder.ErrorMessage();
    EXPECT_TRUE(fs::is_directory(StorePath()));
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(SettingsStoreTest, HostileKeysAndValuesRoundTripAsData) {
    // Quotes, SQL statements, parameter markers, wildcards, control characters, non-ASCII text and
    // long strings, one of them just over 2 MiB. Values bound as parameters come back unchanged,
    // whereas text pasted into a statement would break it or run.
    const std::vector<std::string> texts = {
        "",
        "'",
        "\"",
        "'; DROP TABLE settings; --",
        "Robert'); DELETE FROM settings WHERE ('1'='1",
        "?1 :key @v $x",
        "%",
        "_",
        "*",
        "back\\slash\ttab\nnewline",
        "Ünïcödé ключ 鍵 🎉",
        std::string(100000, 'k'),
        std::string(2 << 20, 'v') + "'end",
    };
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        for (size_t i = 0; i < texts.size(); ++i) {
            // Each text is used as a key holding another text, so keys and values both meet every form.
            ASSERT_TRUE(store->SetString(texts[i], texts[(i + 1) % texts.size()])) << i;
        }
        ASSERT_TRUE(store->SetInt("plain", 1));
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    for (size_t i = 0; i < texts.size(); ++i) {
        // Key i holds text i + 1, and the last key wraps round to the first text, which is empty.
        // The default "absent" keeps that case apart from a missing key.
        EXPECT_EQ(store->GetString(texts[i], "absent"), texts[(i + 1) % texts.size()]) << i;
    }
    EXPECT_EQ(store->GetInt("plain"), 1);
    EXPECT_FALSE(store->HasKey("plai%"));  // keys match exactly, never as patterns
    // Taken as a pattern, "%" would match every key and empty the table, so the two keys checked
    // next must survive.
    ASSERT_TRUE(store->DeleteKey("%"));
    EXPECT_TRUE(store->HasKey("_"));
    EXPECT_TRUE(store->HasKey("plain"));
}

TEST_F(SettingsStoreTest, FailedWriteIsLoggedAndReported) {
    auto store = OpenStore();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("k", 1));
    RawConnection other(StorePath());
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // holds the write lock
    {
        LogCapture log;
        // The other connection holds the only write lock, so this write cannot go through. It must
        // come back as an error and a log line naming the key.
        Result<void> write = store->SetInt("k", 2);
        EXPECT_FALSE(write);
        EXPECT_TRUE(AnyLineStartsWith(log, StorePath() + ": cannot write setting \"k\""))
            << write.ErrorMessage();
        Result<void> remove = store->DeleteKey("k");
        EXPECT_FALSE(remove);
        EXPECT_TRUE(log.Contains(remove.ErrorMessage()));
    }
    // Reading works while the other connection still holds the lock, because in WAL mode a writer
    // does not block readers. The value is the old 1, not the 2 that failed.
    EXPECT_EQ(store->GetInt("k"), 1);
    other.Exec("ROLLBACK");
    // Once the lock is released the same store writes again, without being reopened.
    EXPECT_TRUE(store->SetInt("k", 3));
    EXPECT_EQ(store->GetInt("k"), 3);
}

TEST_F(SettingsStoreTest, SharedStoreLivesInTheDataFolder) {
    // Neither of the two nested folders exists yet, so the first use of the shared store has to
    // create both.
    const fs::path dataDir = dir / "data" / "limber";
    SettingsStore::SetDataDir(dataDir.string());
    EXPECT_EQ(SettingsStore::DataDir(), dataDir.string());
    ASSERT_TRUE(SettingsStore::Shared().SetInt("StageNum", 4));
    EXPECT_EQ(SettingsStore::Shared().Path(), (dataDir / "settings.db").string());
    SettingsStore::CloseShared();
    // CloseShared() dropped the connection, so this call opens the store again and the 4 comes
    // from the file.
    EXPECT_EQ(SettingsStore::Shared().GetInt("StageNum"), 4);
}

TEST_F(SettingsStoreTest, SharedStoreFallsBackToMemoryWhenTheFolderCannotBeMade) {
    // A plain file in the middle of the path stops folder creation even for root, which a
    // permission bit would not.
    WriteBytes(dir / "blocker", "a file where a folder should be");
    SettingsStore::SetDataDir((dir / "blocker" / "limber").string());
    LogCapture log;
    SettingsStore& store = SettingsStore::Shared();
    // An empty path is how callers can tell a store held in memory from one backed by a file.
    EXPECT_TRUE(store.Path().empty());
    EXPECT_TRUE(AnyLineContains(log, "settings are kept in memory for this run"));
    EXPECT_TRUE(store.SetString("Name", "Ann"));
    EXPECT_EQ(store.GetString("Name"), "Ann");
}

TEST_F(SettingsStoreTest, DefaultDataDirFollowsXdg) {
    // Copies the value at once, because the pointer from getenv may not outlast the setenv calls
    // below. The optional keeps an unset variable apart from one that is set but empty, and
    // restore unsets or sets accordingly.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& value) {
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    };
    const auto xdg = saved("XDG_DATA_HOME");
    const auto home = saved("HOME");

    setenv("HOME", "/home/tester", 1);
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    // EXPECT is used rather than ASSERT, which would return early and leave the altered
    // environment to later tests.
    EXPECT_EQ(SettingsStore::DefaultDataDir(), "/xdg/data/limber");
    setenv("XDG_DATA_HOME", "relative/data", 1);  // relative paths are ignored
    EXPECT_EQ(SettingsStore::DefaultDataDir(), "/home/tester/.local/share/limber");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SettingsStore::DefaultDataDir(), "/home/tester/.local/share/limber");
    SettingsStore::SetDataDir("");
    EXPECT_EQ(SettingsStore::DataDir(), "/home/tester/.local/share/limber");

    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

}  // namespace

// Several copies of the game (or a tool) may open a store that does not exist yet at the same moment;
// every one of them must get the file, not an in-memory stand-in.
TEST_F(SettingsStoreTest, ProcessesOpeningAFreshStoreAtOnceAllSucceed) {
    constexpr int rounds = 20;
    constexpr int processes = 3;
    int failures = 0;
    for (int round = 0; round < rounds; ++round) {
        // A new file name each round, so every round begins with no store: 20 rounds of 3
        // processes make 60 contested openings.
        const std::string path = (dir / ("round" + std::to_string(round) + ".db")).string();
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> children;
        for (int p = 0; p < processes; ++p) {
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The read below sees end of file only when every copy of the write end is closed,
                // so a child that kept its own would wait for ever.
                close(gate[1]);
                char byte;
                (void)!read(gate[0], &byte, 1);  // all start together when the parent closes the pipe
                Result<SettingsStore> store = SettingsStore::Open(path);
                bool ok = store && store->SetInt("process" + std::to_string(p), p);
                _exit(ok ? 0 : 1);
            }
            children.push_back(child);
        }
        close(gate[0]);
        // Lets the children go: with the last write end closed, their blocked reads return
        // together.
        close(gate[1]);
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            // Failures are added up across the rounds, so the final message shows how often the
            // race was lost.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
        }
        auto store = SettingsStore::Open(path);
        ASSERT_TRUE(store) << store.ErrorMessage();
        // Every process's key must be found in the one file, which shows that no child wrote to a
        // store of its own.
        for (int p = 0; p < processes; ++p) EXPECT_EQ(store->GetInt("process" + std::to_string(p), -1), p);
    }
    EXPECT_EQ(failures, 0) << "of " << rounds * processes << " opens";
}

// Runs `body` in a child process that cannot write files it does not own (root writes anything, so a
// root test drops to nobody first); true when the child exits 0.
template <class Body>
bool RunUnprivileged(const fs::path& dir, Body body) {
    // Assertions made in the child do not reach the parent's test result, so the body reports by
    // its return value, and any failure to fork, drop rights or exit normally also gives false.
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (geteuid() == 0) {
            fs::permissions(dir, fs::perms::all);  // nobody may still make the log files here
            // The group goes first: once the user id is dropped, the process no longer has the
            // right to change its group.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        }
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SettingsStoreTest, ReadOnlyFileIsAFailedOpenAndTheSharedStoreSaysItKeepsValuesInMemory) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetInt("StageNum", 3));
    }
    // Read permission stays for everyone, so the unprivileged child can read the file, and the
    // refusal comes from being unable to write.
    fs::permissions(StorePath(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string path = StorePath();
    const fs::path dataDir = dir;
    EXPECT_TRUE(RunUnprivileged(dir, [&] {
        Result<SettingsStore> direct = SettingsStore::Open(path);
        if (direct) return false;  // "opened", and every write would fail for the whole run
        if (direct.ErrorMessage().find("read-only") == std::string::npos) return false;
        SettingsStore::SetDataDir(dataDir.string());
        LogCapture log;
        SettingsStore& shared = SettingsStore::Shared();
        int said = 0;
        for (const std::string& line : log.Lines())
            if (line.find("read-only") != std::string::npos &&
                line.find("settings are kept in memory for this run") != std::string::npos)
                ++said;
        // Exactly one log line must carry both the cause and the consequence, and the shared store
        // must still take and return values for this run.
        return said == 1 && shared.Path().empty() && shared.SetInt("StageNum", 4) &&
               shared.GetInt("StageNum") == 4;
    }));
    auto store = OpenStore();  // the file itself is untouched
    ASSERT_TRUE(store);
    // Still 3: the 4 set in the child lived only in its memory.
    EXPECT_EQ(store->GetInt("StageNum"), 3);
}

TEST_F(SettingsStoreTest, StoredFloatOutsideTheFloatRangeReadsTheDefault) {
    {
        auto store = OpenStore();
        ASSERT_TRUE(store);
        // Infinity is written through the store itself, to show that the range check below does
        // not reject it.
        ASSERT_TRUE(store->SetFloat("inf", std::numeric_limits<float>::infinity()));
    }
    RawConnection raw(StorePath());
    struct Case {
        const char* key;
        const char* stored;
        float expected;
    };
    // The largest float is about 3.4028e38, so 3.5e38 is just over and reads as the default -1,
    // while the maximum itself is kept. Converting a finite double beyond that range to float is
    // undefined in C++, so such values have to be caught before the cast.
    const Case cases[] = {
        {"huge", "1e300", -1.0f},      {"hugeNegative", "-1e300", -1.0f},
        {"justOver", "3.5e38", -1.0f}, {"max", "3.4028234663852886e38", std::numeric_limits<float>::max()},
        {"tiny", "1e-300", 0.0f},  // underflow to zero is defined and close enough
        {"ordinary", "0.25", 0.25f},
    };
    for (const Case& c : cases) {
        // The number is left unquoted so that SQLite stores a real and not text, which GetFloat
        // would turn down for its type rather than its size.
        std::string sql =
            std::string("INSERT OR REPLACE INTO settings VALUES ('") + c.key + "', " + c.stored + ")";
        ASSERT_EQ(raw.Exec(sql.c_str()), SQLITE_OK) << c.key;
    }
    auto store = OpenStore();
    ASSERT_TRUE(store);
    for (const Case& c : cases) EXPECT_EQ(store->GetFloat(c.key, -1.0f), c.expected) << c.key;
    EXPECT_EQ(store->GetFloat("inf", -1.0f), std::numeric_limits<float>::infinity());  // written by us
}
