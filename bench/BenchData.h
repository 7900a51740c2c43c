#pragma once

// Generated bookings files for the benchmarks: realistic expenses of a
// freelancer over a few years, in the program's own file format, with a
// share of split bookings in their stored form. Deterministic for a seed.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class TcsvList;

struct BenchDataOptions
{
    int Bookings = 10000;
    quint32 Seed = 2011;
    int FirstYear = 2008;
    int Years = 4;
    int SplitEvery = 25; // about every n-th booking is a split booking
};

// The fields of a new file, joined by #1.
QString BenchFieldList();

// The categories the generated bookings use, as the category list holds
// them: each main category, then its sub categories.
QStringList BenchCategories();

// Replaces Table's content by a new file with Options.Bookings rows.
void GenerateBookings(TcsvList &Table, const BenchDataOptions &Options);

// Generates the bookings and saves them as FileName.
void WriteBenchFile(const QString &FileName, const BenchDataOptions &Options);

// The same bookings as a ledger journal, for comparing with `ledger bal`:
// one transaction per booking on its date, one posting per expense (a split
// booking has one per part) on the account Expenses and its category, with
// its gross amount (net and VAT, as the EÜR report's "Summe Brutto" sums
// them), and the payment from Assets:Bank. Written in UTF-8, as ledger
// reads it.
void WriteLedgerJournal(const TcsvList &Table, const QString &FileName);
