C     A fixed-form Fortran program built against an installed prefix
C     through pkg-config, with the installed include file declaring the
C     entries and their codes: sets up the reading of an EBCDIC model
C     (set 20, IBM037) and converts a character array in place, through
C     the installed table files. Run it under LANG=en_US.UTF-8, whose
C     session text is Windows-1252.
      PROGRAM CONSUM
      IMPLICIT NONE
      INCLUDE 'ZETV4DataAdminEntries.fi'
      INTEGER*4 ISET, IFMT, IORD, MODE, IERR, IRC, N, ISTAT, NBAD
      INTEGER*4 ITGT, NCAP, NPROB, IMISS
      CHARACTER*8 CLEG, CSES, CFLD, COUT, CEUR
      CHARACTER*200 CPROB

C     'Zurich' with u-umlaut and two blanks, in IBM037 and Windows-1252.
      CLEG = CHAR(233)//CHAR(220)//CHAR(153)//CHAR(137)//CHAR(131)
     &       //CHAR(136)//CHAR(64)//CHAR(64)
      CSES = 'Z'//CHAR(252)//'rich  '
      NBAD = 0

      ISET = 20
      IFMT = ZETV4_REAL_FORMAT_IBM
      IORD = ZETV4_BYTE_ORDER_BIG
      MODE = -1
      IERR = -1
      IRC = TRCINIT(ISET, IFMT, IORD, MODE, IERR)
      CALL CHECK('trcinit result', IRC, 0, NBAD)
      CALL CHECK('trcinit error', IERR, ZETV4_OK, NBAD)
      CALL CHECK('trcinit mode', MODE, ZETV4_MODE_CONVERT_CHARACTERS,
     &           NBAD)

      CFLD = CLEG
      N = 8
      IRC = CVTCRC(CFLD, N)
      CALL CHECK('cvtcrc result', IRC, 0, NBAD)
      IF (CFLD .NE. CSES) THEN
        WRITE (*, *) 'FAILED: cvtcrc gives ', CFLD
        NBAD = NBAD + 1
      END IF

      ITGT = ZETV4_SESSION_TEXT_SET
      NCAP = 8
      ISTAT = -1
      IRC = TRCODEW(ISET, ITGT, CLEG, N, COUT, NCAP, ISTAT)
      CALL CHECK('trcodew status', ISTAT, ZETV4_FIELD_CONVERTED, NBAD)
      IF (COUT .NE. CSES) THEN
        WRITE (*, *) 'FAILED: trcodew gives ', COUT
        NBAD = NBAD + 1
      END IF
      CALL CHECK('substitutions reading', ZETV4LASTSUBST(), 0, NBAD)
      CALL CHECK('no table problem', ZETV4LASTPROB(CPROB, LEN(CPROB)),
     &           0, NBAD)

C     The euro sign (Windows-1252 0x80) has no code in IBM037.
      CEUR = CHAR(128)//'uro   '
      IRC = TRCV5V4ODEW(ITGT, ISET, CEUR, N, COUT, NCAP, ISTAT)
      CALL CHECK('trcv5v4odew status', ISTAT, ZETV4_FIELD_CONVERTED,
     &           NBAD)
      CALL CHECK('substitutions writing', ZETV4LASTSUBST(), 1, NBAD)
      IF (COUT(1:1) .NE. CHAR(109)) THEN
        WRITE (*, *) 'FAILED: the euro sign is not IBM037 LOW LINE'
        NBAD = NBAD + 1
      END IF

      NCAP = 7
      IRC = TRCODEW(ISET, ITGT, CLEG, N, COUT, NCAP, ISTAT)
      CALL CHECK('trcodew no room', ISTAT, ZETV4_FIELD_OUTPUT_TOO_SMALL,
     &           NBAD)

C     Set 41 (EBCDIC-882) is catalogued, but its table is not shipped:
C     the conversion fails and says which file it looked for.
      IMISS = 41
      NCAP = 8
      IRC = TRCODEW(IMISS, ITGT, CLEG, N, COUT, NCAP, ISTAT)
      CALL CHECK('trcodew without table', ISTAT,
     &           ZETV4_FIELD_CONVERSION_FAILED, NBAD)
      CPROB = ' '
      NPROB = ZETV4LASTPROB(CPROB, LEN(CPROB))
      IF (NPROB .LT. 18 .OR. CPROB(1:18) .NE. 'CPIE882 not found ') THEN
        WRITE (*, *) 'FAILED: the table problem is ', CPROB
        NBAD = NBAD + 1
      END IF
      IF (NPROB .LT. LEN(CPROB)) THEN
        CALL CHECK('problem ends in NUL', ICHAR(CPROB(NPROB+1:NPROB+1)),
     &             0, NBAD)
      END IF

      IF (NBAD .NE. 0) THEN
        WRITE (*, *) 'FAILED checks: ', NBAD
        STOP 1
      END IF
      WRITE (*, '(A)') 'FORTRAN CONSUMER OK'
      END

      SUBROUTINE CHECK(WHAT, IGOT, IWANT, NBAD)
      IMPLICIT NONE
      CHARACTER*(*) WHAT
      INTEGER*4 IGOT, IWANT, NBAD
      IF (IGOT .NE. IWANT) THEN
        WRITE (*, *) 'FAILED: ', WHAT, ' is ', IGOT, ' not ', IWANT
        NBAD = NBAD + 1
      END IF
      END
