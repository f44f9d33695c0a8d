// The mark of the few internal operations the library's own programs (v4conv
// and its records library) call through the shared library. They are
// exported as the interface is, but under a version node of their own
// (ZETV4DATAADMIN_PRIVATE in cmake/ZETV4DataAdmin.map) and with no installed
// header: a caller outside this source tree has no use for them, and they
// may change with any release.
#ifndef ZETV4PRIVATEEXPORT_H
#define ZETV4PRIVATEEXPORT_H

#include "ZETV4DataAdminExport.h"

#define ZETV4_PRIVATE_API ZETV4_API

#endif
