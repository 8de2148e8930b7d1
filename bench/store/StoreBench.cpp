// Cost of one durable settings write with 10, 100 and 1,000 keys stored: the settings store (one
// SQLite row replaced and its log synced) beside the usual way of such stores, rewriting a whole file
// of the same keys (write a temporary file, sync it, rename it over the old one, sync the folder).
// Both run in one process on the same disk folder. Prints µs per write for each and the store's cost as
// a share of the rewrite's at each size (the goal: flat as keys grow, and at most half of the rewrite at
// 1,000 keys). Options: --rounds=N (11), --writes=N per round (20).
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

// Beside the benchmark's own file, in the build folder: a disk, as the data folder is, where /tmp may
// be memory.
fs::path base = ".";

fs::path Folder() {
    static const fs::path folder = [] {
        std::string pattern = (base / "limber-store-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

std::string Key(int i) {
    return "Key" + std::to_string(i);
}

bool SyncFolder(const fs::path& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

// The whole key table as text, written to a temporary name, synced and renamed into place.
bool RewriteFile(const fs::path& file, const std::map<std::string, int>& values) {
    std::string text;
    for (const auto& [key, value] : values) text += key + "=" + std::to_string(value) + "\n";
    const fs::path temporary = file.string() + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size()) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    return ok && rename(temporary.c_str(), file.c_str()) == 0 && SyncFolder(file.parent_path());
}

// One side of the comparison at one size: its own file, filled with `keys` keys before timing.
class Side {
public:
    virtual ~Side() = default;
    virtual bool Write(int key, int value) = 0;
};

class StoreSide : public Side {
public:
    explicit StoreSide(int keys)
        : store(platform::SettingsStore::Open(
              (Folder() / ("store-" + std::to_string(keys) + ".db")).string())) {
        if (!store) {
            std::fprintf(stderr, "%s\n", store.ErrorMessage().c_str());
            std::exit(1);
        }
        for (int i = 0; i < keys; ++i) (void)store->SetInt(Key(i), i);
    }
    bool Write(int key, int value) override { return bool(store->SetInt(Key(key), value)); }

private:
    platform::Result<platform::SettingsStore> store;
};

class RewriteSide : public Side {
public:
    explicit RewriteSide(int keys) : file(Folder() / ("rewrite-" + std::to_string(keys) + ".txt")) {
        for (int i = 0; i < keys; ++i) values[Key(i)] = i;
        RewriteFile(file, values);
    }
    bool Write(int key, int value) override {
        values[Key(key)] = value;
        return RewriteFile(file, values);
    }

private:
    fs::path file;
    std::map<std::string, int> values;
};

// Microseconds per write over `writes` writes.
double Time(Side& side, int keys, int writes, int& value) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < writes; ++i, ++value) {
        if (!side.Write(value % keys, value)) {
            std::fprintf(stderr, "a write failed\n");
            std::exit(1);
        }
    }
    std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count() / writes;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // Rounds alternate the two sides at every size, so both see the disk as it is at that moment (other
    // processes' syncs make single runs swing by several times); medians over the rounds are printed.
    base = fs::absolute(fs::path(argv[0])).parent_path();
    int rounds = 11, writes = 20;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--rounds=", 0) == 0) rounds = std::max(1, std::atoi(arg.c_str() + 9));
        if (arg.rfind("--writes=", 0) == 0) writes = std::max(1, std::atoi(arg.c_str() + 9));
    }
    const int sizes[] = {10, 100, 1000};
    std::vector<std::unique_ptr<Side>> stores, rewrites;
    for (int keys : sizes) {
        stores.push_back(std::make_unique<StoreSide>(keys));
        rewrites.push_back(std::make_unique<RewriteSide>(keys));
    }
    std::vector<std::vector<double>> storeTimes(3), rewriteTimes(3), shares(3);
    int value = 0;
    for (int round = 0; round < rounds; ++round) {
        for (size_t s = 0; s < 3; ++s) {
            double store = Time(*stores[s], sizes[s], writes, value);
            double rewrite = Time(*rewrites[s], sizes[s], writes, value);
            storeTimes[s].push_back(store);
            rewriteTimes[s].push_back(rewrite);
            shares[s].push_back(store / rewrite);
        }
    }
    std::printf("durable settings write, us per write (median of %d interleaved rounds of %d writes)\n",
                rounds, writes);
    std::printf("%6s %12s %12s %18s\n", "keys", "store", "rewrite", "store / rewrite");
    for (size_t s = 0; s < 3; ++s)
        std::printf("%6d %12.1f %12.1f %18.2f\n", sizes[s], Median(storeTimes[s]), Median(rewriteTimes[s]),
                    Median(shares[s]));
    std::printf("goals: the store stays flat as keys grow; at 1000 keys store / rewrite is 0.50 or less\n");
    stores.clear();
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    return 0;
}
