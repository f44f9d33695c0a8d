// The one export macro of libZETV4DataAdmin: every other symbol stays hidden.
#ifndef ZETV4DATAADMINEXPORT_H
#define ZETV4DATAADMINEXPORT_H

#define ZETV4_API __attribute__((visibility("default")))

#endif
