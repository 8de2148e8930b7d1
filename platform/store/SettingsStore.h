// Persistent key-value store of 32-bit integers, 32-bit floats and strings, one SQLite file in WAL mode.
// Main thread only. Each write is its own committed transaction, so a crash loses nothing written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace platform {

class SettingsStore {
public:
    /// File name of the process-wide store inside the data folder.
    static constexpr const char* fileName = "settings.db";

    /// Opens or creates the store at `path`. A file that is not a database, or is corrupt, is renamed to a
    /// unique name beside it (a warning is logged) and a fresh store is started there. Fails when the file
    /// cannot be opened at all (missing folder, no permission, locked) or cannot be moved aside.
    static Result<SettingsStore> Open(const std::string& path);
    /// A store that lives in memory only and is lost when destroyed; never fails.
    static SettingsStore OpenInMemory();

    /// A moved-from store may only be destroyed or assigned to.
    SettingsStore(SettingsStore&&) noexcept;
    SettingsStore& operator=(SettingsStore&&) noexcept;
    ~SettingsStore();

    /// The value under `key`, or `defaultValue` when the key is absent or holds another type.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    /// The value under `key`, or `defaultValue` when the key is absent or holds another type.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// The value under `key`, or `defaultValue` when the key is absent or holds another type.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    /// Stores `value` under `key` (replacing a value of any type) and commits; a failure is logged.
    Result<void> SetInt(std::string_view key, int32_t value);
    /// As SetInt; NaN cannot be stored and is refused with an error.
    Result<void> SetFloat(std::string_view key, float value);
    /// As SetInt; `value` is NUL-free UTF-8 of any length.
    Result<void> SetString(std::string_view key, std::string_view value);

    /// True when `key` holds a value of any type.
    bool HasKey(std::string_view key) const;
    /// Removes `key` and commits; removing an absent key succeeds.
    Result<void> DeleteKey(std::string_view key);
    /// Removes every key and commits.
    Result<void> DeleteAll();

    /// The file this store lives in; empty for an in-memory store.
    const std::string& Path() const;

    /// The process-wide store, opened on first use at `DataDir()/settings.db` (the folder is created).
    /// When the folder or the file cannot be used, a warning is logged and an in-memory store is used
    /// instead, so the game still runs.
    static SettingsStore& Shared();
    /// Sets the folder of the process-wide store (the app's --data-dir); empty restores the default.
    /// Closes the shared store, so the next Shared() opens in the new folder.
    static void SetDataDir(std::string dir);
    /// The folder of the process-wide store: the one set, else DefaultDataDir().
    static std::string DataDir();
    /// $XDG_DATA_HOME/limber when that is an absolute path, else ~/.local/share/limber; empty when no
    /// home folder is known.
    static std::string DefaultDataDir();
    /// Closes the process-wide store; the next Shared() opens it again.
    static void CloseShared();

private:
    struct Impl;
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace platform
