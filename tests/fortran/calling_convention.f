C     Calls the library as legacy model code does: every argument by
C     address, INTEGER*4 and REAL*8 data, names without underscores.
C     Reads a big-endian IBM model: set-up, a copy of the context, a
C     32-bit integer array, a 64-bit real array and single reals. Then
C     the character entries, whose CHARACTER arguments bring hidden
C     lengths after the others.
      PROGRAM CALLCV
      IMPLICIT NONE
      INTEGER*4 TRCINIT, CVTOOLU, CVTI4, CVTR8
      INTEGER*4 TRCTRC, TRCODEW, CVTCRC, CRCABE
      EXTERNAL TRCINIT, CVTOOLU, CVTI4, CVTR8, TRANS4
      EXTERNAL TRCTRC, TRCODEW, CVTCRC, CRCABE
      INTEGER*4 ISET, IFMT, IORD, MODE, IERR, IRC, NBAD, N
      INTEGER*4 ICTX(14)
      INTEGER*1 ICTXB(56)
      EQUIVALENCE (ICTX, ICTXB)
      INTEGER*4 IA(3), IB(3)
      REAL*8 R(2)
      INTEGER*4 IR(2,2)
      EQUIVALENCE (R, IR)
      REAL*4 X
      INTEGER*4 IX, IDIR, ISTAT
      EQUIVALENCE (X, IX)
      CHARACTER*8 CIN, COUT
      INTEGER*4 ISRC, ITGT, NCAP, IDUM

      NBAD = 0

C     Reading set-up: set 20, IBM reals, big-endian.
      ISET = 20
      IFMT = 1
      IORD = 1
      MODE = -1
      IERR = -1
      IRC = TRCINIT(ISET, IFMT, IORD, MODE, IERR)
      CALL CHECK('trcinit result', IRC, 0, NBAD)
      CALL CHECK('trcinit error', IERR, 0, NBAD)
      CALL CHECK('trcinit mode', MODE, 1, NBAD)

C     The 55 bytes of the context.
      ICTX(14) = 0
      IRC = CVTOOLU(ICTX)
      CALL CHECK('cvtoolu result', IRC, 0, NBAD)
      CALL CHECK('head word', ICTX(1), 100, NBAD)
      CALL CHECK('source set', ICTX(3), 20, NBAD)
      CALL CHECK('source real format', ICTX(4), 1, NBAD)
      CALL CHECK('source byte order', ICTX(5), 1, NBAD)
      CALL CHECK('target set', ICTX(6), 120, NBAD)
      CALL CHECK('target real format', ICTX(7), 2, NBAD)
      CALL CHECK('target byte order', ICTX(8), 2, NBAD)
      CALL CHECK('direction byte', INT(ICTXB(55)), -1, NBAD)

C     Big-endian 1, 256 and -2 as they lie in memory on this host.
      IA(1) = 16777216
      IA(2) = 65536
      IA(3) = -16777217
      IB(1) = 0
      IB(2) = 0
      IB(3) = 0
      N = 3
      IRC = CVTI4(IA, N, IB)
      CALL CHECK('cvti4 result', IRC, 0, NBAD)
      CALL CHECK('cvti4 a(1)', IA(1), 1, NBAD)
      CALL CHECK('cvti4 a(2)', IA(2), 256, NBAD)
      CALL CHECK('cvti4 a(3)', IA(3), -2, NBAD)
      CALL CHECK('cvti4 b(1)', IB(1), 1, NBAD)
      CALL CHECK('cvti4 b(2)', IB(2), 256, NBAD)
      CALL CHECK('cvti4 b(3)', IB(3), -2, NBAD)

C     Big-endian IBM doubles 1.0 (41 10 00 ..) and -118.625 (C2 76 A0 ..).
      IR(1,1) = 4161
      IR(2,1) = 0
      IR(1,2) = 10516162
      IR(2,2) = 0
      N = 2
      IRC = CVTR8(R, N)
      CALL CHECK('cvtr8 result', IRC, 0, NBAD)
C     IEEE 1.0D0 is 3FF00000 00000000, -118.625D0 C05DA800 00000000
C     (high word second on this host).
      CALL CHECK('cvtr8 r(1) low', IR(1,1), 0, NBAD)
      CALL CHECK('cvtr8 r(1) high', IR(2,1), 1072693248, NBAD)
      CALL CHECK('cvtr8 r(2) low', IR(1,2), 0, NBAD)
      CALL CHECK('cvtr8 r(2) high', IR(2,2), -1067603968, NBAD)

C     One single real there and back, then an IBM overflow.
      X = 1.0
      IDIR = 1
      ISTAT = -1
      CALL TRANS4(X, IDIR, ISTAT)
      CALL CHECK('trans4 to IBM', IX, 1091567616, NBAD)
      CALL CHECK('trans4 to IBM status', ISTAT, 0, NBAD)
      IDIR = 0
      CALL TRANS4(X, IDIR, ISTAT)
      CALL CHECK('trans4 back to IEEE 1.0', IX, 1065353216, NBAD)
      CALL CHECK('trans4 back status', ISTAT, 0, NBAD)
      IX = 2147483647
      CALL TRANS4(X, IDIR, ISTAT)
      CALL CHECK('trans4 overflow', IX, 2139095039, NBAD)
      CALL CHECK('trans4 overflow status', ISTAT, 7, NBAD)

C     Current-generation text with IBM reals: characters are copied.
      ISET = 120
      IFMT = 1
      IORD = 1
      IRC = TRCINIT(ISET, IFMT, IORD, MODE, IERR)
      CALL CHECK('copy set-up mode', MODE, 2, NBAD)
      CIN = 'ABCDEFGH'
      COUT = '--------'
      N = 8
      NCAP = 8
      IRC = TRCTRC(CIN, N, COUT, NCAP, IERR)
      CALL CHECK('trctrc copy result', IRC, 0, NBAD)
      CALL CHECK('trctrc copy error', IERR, 0, NBAD)
      CALL CHECKS('trctrc copy', COUT, 'ABCDEFGH', NBAD)
      COUT = '--------'
      NCAP = 7
      IRC = TRCTRC(CIN, N, COUT, NCAP, IERR)
      CALL CHECK('trctrc no room result', IRC, 1, NBAD)
      CALL CHECK('trctrc no room error', IERR, 747, NBAD)
      CALL CHECKS('trctrc no room', COUT, '--------', NBAD)

C     The field converter checks the room before the sets.
      ISRC = 20
      ITGT = 60
      IRC = TRCODEW(ISRC, ITGT, CIN, N, COUT, NCAP, ISTAT)
      CALL CHECK('trcodew no room status', ISTAT, 2, NBAD)
      NCAP = 8
      IRC = TRCODEW(ISRC, ITGT, CIN, N, COUT, NCAP, ISTAT)
      CALL CHECK('trcodew target status', ISTAT, 3, NBAD)
      CALL CHECK('trcodew target result', IRC, 1, NBAD)

C     Copy mode leaves character arrays as they are.
      IRC = CVTCRC(CIN, N)
      CALL CHECK('cvtcrc result', IRC, 0, NBAD)
      IDUM = 0
      IRC = CRCABE(IDUM, CIN, N)
      CALL CHECK('crcabe result', IRC, 0, NBAD)
      CALL CHECKS('arrays in copy mode', CIN, 'ABCDEFGH', NBAD)
      N = 0
      IRC = CVTCRC(CIN, N)
      CALL CHECK('cvtcrc without length', IRC, 1, NBAD)

      IF (NBAD .NE. 0) THEN
        WRITE (*, *) 'FAILED checks: ', NBAD
        STOP 1
      END IF
      WRITE (*, '(A)') 'CALLING CONVENTION OK'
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

      SUBROUTINE CHECKS(WHAT, CGOT, CWANT, NBAD)
      IMPLICIT NONE
      CHARACTER*(*) WHAT, CGOT, CWANT
      INTEGER*4 NBAD
      IF (CGOT .NE. CWANT) THEN
        WRITE (*, *) 'FAILED: ', WHAT, ' is ', CGOT, ' not ', CWANT
        NBAD = NBAD + 1
      END IF
      END
