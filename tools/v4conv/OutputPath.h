// What -o OUT names once its symbolic links are followed: a file that is
// there, the name of one to create, or a descriptor this process has open.
#ifndef V4CONV_OUTPUTPATH_H
#define V4CONV_OUTPUTPATH_H

#include <sys/stat.h>

#include <string>

namespace v4conv {

struct OutputPath {
  enum class Kind { kMissing, kExisting, kDescriptor };
  Kind kind = Kind::kMissing;
  // kMissing: the file to create; kExisting: the file itself (no link).
  std::string path;
  struct stat info {};  // kExisting: of the file
  int descriptor = -1;  // kDescriptor: the open descriptor of this process
};

// Follows the links at path as the kernel would with fs.protected_symlinks
// set, whatever the system's setting: in a sticky, world-writable directory
// (/tmp) a link is followed only when it belongs to the caller or to the
// directory's owner, so that a link planted there by another user cannot
// send the output onto a file of theirs choosing. A link of /proc
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N) names an open file, not a path:
// it is this process's descriptor N when fstat(N) is the file it names.
// False with error naming path when OUT cannot be written.
bool ResolveOutputPath(const std::string& path, OutputPath& resolved, std::string& error);

// "dir" of "dir/name", "." for a bare name, "/" for "/name".
std::string DirectoryOf(const std::string& path);
// "name" of "dir/name".
std::string BaseNameOf(const std::string& path);

}  // namespace v4conv

#endif
