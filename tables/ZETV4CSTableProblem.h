// Why the calling thread's last table load failed, as one line a person can
// act on ("CPPEUS not found in ZETReffilesPath: /a;/b"). A load that
// succeeds clears it; a load that fails writes it, on every way out.
#ifndef ZETV4CSTABLEPROBLEM_H
#define ZETV4CSTABLEPROBLEM_H

// Forgets the last problem (a load succeeded). Cheap when there is none.
void ClearTableProblem();
// Records a problem given as printf does.
void SetTableProblem(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Records why table file name, read as a table of size entries (256 or
// 65536), cannot be loaded: searched and read again as the loaders do, so
// the line names the file, the directory or the line that failed.
void SetTableFileProblem(const char* name, int size);
// The last problem, NUL-terminated and cut to capacity as snprintf cuts;
// the length of the whole line, 0 when the last load succeeded.
int CopyTableProblem(char* text, int capacity);

#endif
