#pragma once
// Where the game keeps what it writes between runs: the store file and the log file.
//
// The folder is chosen in this order, the first that is given and not empty wins:
//   1. the --data-dir command-line flag (passed in by main),
//   2. the environment variable FINBITE_DATA_DIR,
//   3. $XDG_DATA_HOME/finbite (only an absolute XDG_DATA_HOME counts, as the XDG rules say),
//   4. $HOME/.local/share/finbite.
// The folder is created with its parents when missing, each folder it creates mode 0700 whatever
// the umask (files in it 0600). Relative paths are taken against the current folder and
// returned absolute, so a later change of folder cannot move the data.
//
// The headless runs of the program (the demo, scripts, the soak run) take only the flag and
// otherwise play in a private temporary folder of their own, so that they never touch the
// player's progress; main() decides that. A game holds its folder locked (data_dir_lock.h).

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace fb {

// The data folder cannot be determined or created; the message names the folder, where it
// came from (flag or variable) and the reason.
class DataDirError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Returns the data folder, created if it was missing. Throws DataDirError.
std::filesystem::path resolve_data_dir(const std::optional<std::filesystem::path>& flag);

// The store file inside a data folder: <data dir>/store.db.
std::filesystem::path store_file(const std::filesystem::path& data_dir);

}  // namespace fb
