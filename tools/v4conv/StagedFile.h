// The output of a run, made in the directory of the file it becomes and put
// there only once it is complete.
//
// Where the file system allows, the file has no name until then
// (O_TMPFILE): nobody can open or swap it, and a run that dies in any way,
// SIGKILL included, leaves nothing behind. It is then linked at its name
// when nothing is there, or, to replace a file, linked at a temporary name
// and renamed over it at once. Elsewhere it is a named temporary file from
// the start, which another user who may write the directory could swap for
// a file of their own; so before and after every rename the name is checked
// to be our inode, and a swap fails the run instead of putting someone
// else's file in place under our success.
//
// A temporary name is "NAME.XXXXXX", or ".v4conv.XXXXXX" when that would be
// longer than the directory allows a name to be, so that it fits wherever
// NAME fits. Names are used relative to the directory opened once, so that
// their length is bounded by NAME_MAX alone.
#ifndef V4CONV_STAGEDFILE_H
#define V4CONV_STAGEDFILE_H

#include <string>

namespace v4conv {

class StagedFile {
 public:
  enum class Naming { kAnonymousWherePossible, kNamed };

  StagedFile() = default;
  ~StagedFile();  // Remove()
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Creates the file (mode 0600) for name in directory; error names shownAs.
  bool Create(const std::string& directory, const std::string& name, Naming naming, const std::string& shownAs,
              std::string& error);
  // Open for reading and writing; -1 before Create.
  int descriptor() const { return file_; }
  // The path of its temporary name, empty while it has none.
  std::string TemporaryPath() const;

  // The following are called with SignalsHeld alive.

  // Gives the file a temporary name beside its destination, if it has none,
  // which a signal removes.
  bool GiveName(std::string& error);
  // Puts the file at its name; false with error when the name it is renamed
  // from or to turns out not to be this file, or on any other failure.
  bool Install(std::string& error);
  // Leaves the temporary name, with the file at it, to the user.
  void Keep();

  // Removes the temporary name, when it is still this file, and closes it.
  void Remove();

 private:
  bool LinkAt(const std::string& name);
  bool IsThisFile(const std::string& name) const;
  std::string TemporaryTemplate() const;
  void Register(const std::string& temporaryName);

  int directory_ = -1;
  int file_ = -1;
  // Of file_: device and inode (on Windows volume and file index).
  unsigned long long identityDevice_ = 0, identityFile_ = 0;
  std::string directoryPath_;
  std::string name_;
  std::string shownAs_;        // the destination as the user named it
  std::string temporaryName_;  // empty while it has none
};

}  // namespace v4conv

#endif
