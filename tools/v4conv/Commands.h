// The sub-commands of v4conv. Each returns the process exit status.
#ifndef V4CONV_COMMANDS_H
#define V4CONV_COMMANDS_H

#include <string>
#include <vector>

namespace v4conv {

int RunSets(const std::vector<std::string>& arguments);
int RunDecode(const std::vector<std::string>& arguments);
int RunEncode(const std::vector<std::string>& arguments);
int RunReals(const std::vector<std::string>& arguments);

// "v4conv: message" on standard error; returns the failure exit status.
int Fail(const std::string& message);

// Makes the shipped table files the reference path when ZETReffilesPath is unset.
void UseShippedTableFilesByDefault();

}  // namespace v4conv

#endif
