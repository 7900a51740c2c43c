#pragma once

#include <memory>

class TcsvList;

// The bookings as the evaluation and the EÜR report count them: a new table
// with one row per normal booking and, in place of each split booking, one
// row per single booking, so that every part counts under its own category
// and EÜR line.
//
// Fields: the source's field names in the order of their numbers, then
// SplittID, numbered 1 to N+1. Every row carries in Datalink the source row
// it comes from; a part row also carries in SplittID the part's number
// (from 1) and the part's own Buchungstext, Kategorie, Aus, EUER, Netto and
// MWSt; all its other fields (Datum, Empfaenger, Beleg, ID, AfA, MWStProz
// "Splitt", Bildliste ...) are the split booking's. A split booking without
// parts contributes no row.
//
// Copied fields are filed under the expanded table's tag of the same
// definition (the first definition of a name under the first, the second
// under the second), so a source whose field numbers have gaps, or that
// defines a name twice, reads the same by name as the source itself; a
// source numbered 1 to N in that order is copied unchanged. The source is
// not changed; the caller owns the result.
std::unique_ptr<TcsvList> ExpandSplittbuchungen(const TcsvList &Source);
