// Legacy model code passes every argument of an entry by address. A caller
// that passes a null address instead gets the entry's failure result (0 for
// the entries that always give 0), and nothing is read, written or announced.
#ifndef ZETV4ENTRYARGUMENTS_H
#define ZETV4ENTRYARGUMENTS_H

template <typename... Pointee>
inline bool ZETV4ArgumentsGiven(const Pointee*... arguments) {
  return ((arguments != nullptr) && ...);
}

#endif
