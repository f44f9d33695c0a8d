// The table folder installed with the library, share/ZETV4DataAdmin/reffiles
// of the installation prefix, found from where the library itself lies.
#ifndef ZETV4CSINSTALLEDTABLES_H
#define ZETV4CSINSTALLEDTABLES_H

// An owned copy (new[]) of the folder's absolute name, or null when the
// library's own location cannot be told.
char* InstalledTableFolder();

#endif
