#pragma once

// Opening a large file fills the heap with one allocation per booking, and
// every 4 KiB page of it is touched for the first time then. Where such a
// first touch is costly (virtual machines), the page faults take more time
// than reading the file: at 100,000 bookings about 14,000 of them, more
// than half of the opening. Transparent huge pages cut their number by a
// factor of several hundred, but glibc's malloc asks the kernel for them
// only when the tunable glibc.malloc.hugetlb is set when the process starts.
//
// StartWithHugePageHeap, called first thing in main, therefore starts the
// program once more (the same executable, the same arguments) with
// glibc.malloc.hugetlb=1 added to GLIBC_TUNABLES, and does not return when
// that succeeds. It returns at once when the tunable is already set, by the
// first start or by the user, whose setting stands; and, leaving the
// environment as it was, when the program can't be started again. Where the
// C library or the kernel has no huge pages the tunable does nothing.
void StartWithHugePageHeap(char **argv);
