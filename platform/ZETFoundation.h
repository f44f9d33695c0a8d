// What the library calls in the host's foundation library: environment, text
// files, the Unicode string, the settings repository and the trace channel.
#ifndef ZETFOUNDATION_H
#define ZETFOUNDATION_H

#include <stddef.h>

// On Windows the foundation DLL exports what it defines and its callers import it.
#if defined(_WIN32)
#if defined(ZETFOUNDATION_BUILDING)
#define ZETFOUNDATION_API __declspec(dllexport)
#else
#define ZETFOUNDATION_API __declspec(dllimport)
#endif
#else
#define ZETFOUNDATION_API __attribute__((visibility("default")))
#endif

class ZETUnicodeString;

// Value of an environment variable, or null when it is unset.
ZETFOUNDATION_API char* ZETGetEnv(const char* name);

// Opens a text file; negative when it could not be opened, otherwise *handle
// holds the open file (handles are small positive numbers, 0 is none).
ZETFOUNDATION_API long ZETFOpen(ZETUnicodeString* path, const char* mode, unsigned int* handle);
// Next line into buffer, NUL-terminated, at most size-1 characters; null at
// end of file (or for a bad handle), buffer then holding an empty string.
ZETFOUNDATION_API char* ZETFGets(char* buffer, int size, unsigned int handle);
ZETFOUNDATION_API int ZETFClose(unsigned int handle);

// UCS-2 text whose 8-bit form is session text, in the process's ANSI code page.
class ZETFOUNDATION_API ZETUnicodeString {
 public:
  ZETUnicodeString();
  explicit ZETUnicodeString(const char* text);
  ZETUnicodeString(const char* text, size_t length);
  ZETUnicodeString(const ZETUnicodeString& other);
  ZETUnicodeString& operator=(const ZETUnicodeString& other);
  ~ZETUnicodeString();

  ZETUnicodeString& operator=(const char* text);
  // Content becomes count UCS-2 units; 0 on failure.
  int BuildFromUCChar(const unsigned short* text, int count);
  // Session text, NUL-terminated, valid while the string lives and is unchanged.
  const char* ConvertToChar() const;
  const unsigned short* ConvertToUCChar() const;
  int GetLengthInChar() const;

 private:
  void AssignSessionText(const char* text, size_t length);

  unsigned short* _units;  // _count units and a terminating 0
  int _count;
  int _capacity;
  mutable char* _text;  // session text, built on demand
  mutable size_t _textCapacity;
  mutable unsigned _textGeneration;  // session encoding _text was built in; 0: not built
};

class ZETISysSettingController;

class ZETFOUNDATION_API ZETSettingRepository {
 public:
  enum AccessType { ZETDefaultAccess = 0, ZETReadAccess = 1, ZETReadWriteAccess = 2 };

  // The named repository, or null when there is none. The repository belongs
  // to the foundation library; a later call may replace it.
  static ZETSettingRepository* GetRepository(const char* name, int reserved, AccessType access,
                                             ZETISysSettingController* controller);
  // Reads count integers of the setting key into value; returns how many were
  // read (0 when the key is missing or not an integer, value then unchanged).
  long ReadSetting(const char* key, int* value, long count);

  ~ZETSettingRepository();

  struct Entries;

 private:
  explicit ZETSettingRepository(Entries* entries);
  ZETSettingRepository(const ZETSettingRepository&) = delete;
  ZETSettingRepository& operator=(const ZETSettingRepository&) = delete;

  Entries* _entries;
};

enum ZETTraMode { ZETTraModeDefault = 0 };

// A trace channel. The stand-in keeps its arguments and writes nothing.
class ZETFOUNDATION_API ZETTrace {
 public:
  ZETTrace(const char* name, char* text, ZETTraMode mode, const char* output, int size);
  ~ZETTrace();

 private:
  ZETTrace(const ZETTrace&) = delete;
  ZETTrace& operator=(const ZETTrace&) = delete;

  char* _name;
  char* _text;
  ZETTraMode _mode;
  char* _output;
  int _size;
};

#endif
