/*
 * Builds a bookings table for the benchmarks, and can write it both in the program's file format
 * and as a ledger journal. GenerateBookings draws each booking from a fixed table of categories
 * and payees with a QRandomGenerator seeded from the options, and amounts() derives net and VAT
 * from a random gross in cents. Split bookings pack their parts into one field using two separator
 * characters, and WriteLedgerJournal splits them again so that each part gets its own posting.
 * WriteBenchFile saves the generated table. WriteLedgerJournal reads a table with these fields and
 * turns each row into one transaction paid from Assets:Bank.
 */
#include "bench/BenchData.h"

#include "data/qv_csv.h"
#include "app/Utils.h"

#include <QDate>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <cstdio>

namespace {

// One kind of expense: the booking's category, its EÜR line and a choice of three texts, with its
// VAT rate and the range its gross amount is drawn from.
struct Category
{
    const char *Reference; // Main or Main:Sub
    const char *EuerLine;  // the EÜR line's name, "" for none
    const char *Texts[3];
    int Rate;              // VAT percent
    // Gross amounts are drawn from MinCents up to MaxCents - 1, because bounded(n) yields 0 to n -
    // 1; a MinCents above 19900 also puts 3 into the booking's AfA field.
    int MinCents;
    int MaxCents;
};

// Each booking, or each split part, picks one entry with equal chance; a reference without a colon
// is a main category alone.
const Category Categories[] = {
    {"Büro:Porto", "Übrige unbeschränkt abziehbare Betriebsausgaben",
     {"Briefmarken", "Paket an Kunden", "Einschreiben"}, 0, 55, 2500},
    {"Büro:Bürobedarf", "Übrige unbeschränkt abziehbare Betriebsausgaben",
     {"Druckerpapier", "Toner", "Ordner und Hefter"}, 19, 199, 14900},
    {"Büro:Miete", "Miete/Pacht Geschäftsräume u. betriebl. gen. Grundstücke",
     {"Büromiete", "Nebenkosten Büro", "Stellplatz"}, 0, 25000, 95000},
    {"Telekommunikation:Telefon", "Aufwendungen für Telekommunikation",
     {"Telefonrechnung", "Mobilfunk", "Festnetz"}, 19, 1999, 8999},
    {"Telekommunikation:Internet", "Aufwendungen für Telekommunikation",
     {"DSL-Anschluss", "Webhosting", "Domain"}, 19, 499, 4999},
    {"Fahrzeug:Kraftstoff", "Tatsächliche KfZ-Kosten und andere Fahrkosten",
     {"Tanken", "Diesel", "Super E10"}, 19, 3000, 9500},
    {"Fahrzeug:Reparatur", "Tatsächliche KfZ-Kosten und andere Fahrkosten",
     {"Inspektion", "Reifenwechsel", "Ölwechsel"}, 19, 4900, 89000},
    {"Fahrzeug:Versicherung", "Tatsächliche KfZ-Kosten und andere Fahrkosten",
     {"Kfz-Versicherung", "Teilkasko", "Schutzbrief"}, 0, 9000, 65000},
    {"Reisekosten:Bahn", "Übrige unbeschränkt abziehbare Betriebsausgaben",
     {"Bahnfahrt Kunde", "BahnCard", "Fahrkarte"}, 7, 990, 18900},
    {"Reisekosten:Übernachtung", "Übrige unbeschränkt abziehbare Betriebsausgaben",
     {"Hotel", "Übernachtung Messe", "Pension"}, 7, 4900, 32000},
    {"Reisekosten:Verpflegung", "Verpflegungsmehraufwendungen",
     {"Verpflegung", "Tagespauschale", "Mittagessen"}, 19, 600, 2400},
    {"Fortbildung", "Fortbildung, Fachliteratur",
     {"Seminar", "Online-Kurs", "Workshop"}, 19, 4900, 99000},
    {"Fachliteratur", "Fortbildung, Fachliteratur",
     {"Fachbuch", "Zeitschrift Abo", "E-Book"}, 7, 990, 8900},
    {"Versicherungen:Berufshaftpflicht", "Übrige unbeschränkt abziehbare Betriebsausgaben",
     {"Berufshaftpflicht", "Haftpflicht Jahresbeitrag", "Vermögensschaden"}, 0, 12000, 60000},
    {"Bank:Kontoführung", "Übrige unbeschränkt abziehbare Betriebsausgaben",
     {"Kontoführung", "Kartengebühr", "Überweisungsgebühr"}, 0, 250, 1500},
    {"Bewirtung", "Bewirtungsaufwendungen",
     {"Geschäftsessen", "Bewirtung Kunde", "Kaffee Besprechung"}, 19, 1200, 18000},
    {"Geschenke", "Geschenke", {"Präsent Kunde", "Weihnachtsgeschenk", "Blumen"}, 19, 990, 3500},
    {"Hardware:Computer", "AfA bewegl. Wirtschaftsgüter",
     {"Notebook", "Monitor", "Arbeitsplatzrechner"}, 19, 19900, 219900},
    {"Software", "Aufwend. f. geringw. WG",
     {"Lizenz", "Softwareabo", "Update"}, 19, 990, 39900},
    {"Steuerberatung", "Rechts, Steuerberat., Buchf.",
     {"Steuerberater", "Jahresabschluss", "Lohnabrechnung"}, 19, 9900, 150000},
};

// Picked with equal chance once per booking, so the parts of a split booking share one payee.
const char *const Payees[] = {
    "Deutsche Post", "Bürohaus Schmidt", "Telekom", "Vodafone", "Aral", "Shell",
    "Autohaus Müller", "HUK-Coburg", "Deutsche Bahn", "Hotel am Markt", "Gasthaus Krone",
    "Buchhandlung Thalia", "Springer Verlag", "Sparkasse", "Volksbank", "Allianz",
    "Media Markt", "Cyberport", "Steuerbüro Weber", "IHK Akademie", "Strato", "1&1",
    "Blumen Becker", "Café Central", "Vermieter Schulz",
};

// Separates the cells of one split part (text, reference, gross, net, VAT, rate, EÜR line, AfA),
// while SplitSep separates the parts within the Splittbuchung field; WriteLedgerJournal splits by
// the same two characters.
constexpr QChar SplitPartSep(u'\x05');
constexpr QChar SplitSep(u'\x06');

struct Amounts
{
    QString Gross;
    QString Net;
    QString Vat;
};

// VAT = gross * rate / (100 + rate), rounded to cents; net = gross - VAT.
// A booking without VAT stores "0", as the booking dialog does.
Amounts amounts(int GrossCents, int Rate)
{
    // Example: 1190 cents at 19 % gives gross 11.90, VAT 11.90 * 19 / 119 = 1.90 and net 10.00; at
    // rate 0 the VAT is 0 and net equals gross.
    const long double gross = RoundCents(GrossCents / 100.0L);
    const long double vat = RoundCents(gross * Rate / (100 + Rate));
    return {FormatFixed2(gross), FormatFixed2(gross - vat),
            Rate == 0 ? QStringLiteral("0") : FormatFixed2(vat)};
}

} // namespace

// The order of the names sets the order of the file's columns; the generator addresses each cell
// by its name.
QString BenchFieldList()
{
    return QStringList{"Beleg",   "Datum",    "Kategorie", "Buchungstext", "Aus", "Netto",
                       "MWSt",    "MWStProz", "Bestand",   "ID",           "EUER", "AfA",
                       "Splittbuchung", "Datalink", "Bildliste", "Empfaenger"}
        .join(QChar(1));
}

QStringList BenchCategories()
{
    // For Büro:Porto followed by Büro:Bürobedarf the list grows to Büro, Büro:Porto,
    // Büro:Bürobedarf; a reference without a colon is its own main category and is added once.
    QStringList kats;
    for (const Category &c : Categories) {
        const QString reference = QString::fromUtf8(c.Reference);
        const QString main = reference.section(QLatin1Char(':'), 0, 0);
        if (!kats.contains(main))
            kats.append(main);
        if (!kats.contains(reference))
            kats.append(reference);
    }
    return kats;
}

void GenerateBookings(TcsvList &Table, const BenchDataOptions &Options)
{
    Table.NewFile(BenchFieldList());
    // The same Seed yields the same sequence of picks, so the same options produce the same table.
    QRandomGenerator random(Options.Seed);
    const auto pick = [&random](int n) { return int(random.bounded(n)); };
    const int categoryCount = int(std::size(Categories));
    const int payeeCount = int(std::size(Payees));

    const QDate first(Options.FirstYear, 1, 1);
    // The number of days in the whole span, e.g. 1461 for 2008 to 2011 with the default options.
    const qint64 days = first.daysTo(QDate(Options.FirstYear + Options.Years, 1, 1));
    long double balance = 0;

    Table.Data.reserve(Options.Bookings);
    for (int i = 0; i < Options.Bookings; ++i) {
        // Mostly in order of entry; now and then a receipt booked late.
        qint64 day = days * i / qMax(1, Options.Bookings);
        // Dates are spread evenly by position, e.g. booking 5000 of 10000 falls on day 730; about
        // one booking in ten is moved back by 0 to 59 days, clamped to the first day.
        if (pick(10) == 0)
            day = qMax<qint64>(0, day - pick(60));
        const QString date = DateToStr(first.addDays(day));
        // The row is appended empty and then filled cell by cell through SetValue, which takes
        // each field by its name.
        const int row = int(Table.Data.size());
        Table.Data.append(QString());

        Table.SetValue("Beleg", QString::number(i + 1), row);
        Table.SetValue("Datum", date, row);
        Table.SetValue("Empfaenger", QString::fromUtf8(Payees[pick(payeeCount)]), row);

        long double gross = 0;
        // With SplitEvery 25, about one booking in 25 is split; a value of 0 or less turns split
        // bookings off.
        if (Options.SplitEvery > 0 && pick(Options.SplitEvery) == 0) {
            // Two to four parts, each with its own category, amount and text.
            const int parts = 2 + pick(3);
            QStringList stored;
            long double net = 0;
            long double vat = 0;
            for (int p = 0; p < parts; ++p) {
                const Category &c = Categories[pick(categoryCount)];
                const Amounts a = amounts(c.MinCents + pick(c.MaxCents - c.MinCents), c.Rate);
                QString reference = QString::fromUtf8(c.Reference);
                // A main category alone is stored with a trailing colon, so that the part's
                // reference has a sub-category slot; ledgerAccount drops the colon again.
                if (!reference.contains(QLatin1Char(':')))
                    reference += QLatin1Char(':');
                stored.append(QStringList{QString::fromUtf8(c.Texts[pick(3)]), reference,
                                          a.Gross, a.Net, a.Vat, QString::number(c.Rate),
                                          QString::fromUtf8(c.EuerLine),
                                          c.MinCents > 19900 ? QStringLiteral("3") : QString()}
                                  .join(SplitPartSep));
                // Totals are summed from the formatted strings, so they add up exactly what the
                // parts show.
                gross += StrToFloat(a.Gross);
                net += StrToFloat(a.Net);
                vat += StrToFloatDef(a.Vat, 0);
            }
            Table.SetValue("Buchungstext", QStringLiteral("Sammelbeleg"), row);
            Table.SetValue("EUER", QStringLiteral("Splitt"), row);
            Table.SetValue("MWStProz", QStringLiteral("Splitt"), row);
            Table.SetValue("Kategorie", QStringLiteral("Splittbuchung"), row);
            // Only the gross total is rounded again; the net and VAT totals go straight to
            // FormatFixed2.
            Table.SetValue("Aus", FormatFixed2(RoundCents(gross)), row);
            Table.SetValue("Netto", FormatFixed2(net), row);
            Table.SetValue("MWSt", FormatFixed2(vat), row);
            Table.SetValue("Splittbuchung", stored.join(SplitSep), row);
        } else {
            const Category &c = Categories[pick(categoryCount)];
            const Amounts a = amounts(c.MinCents + pick(c.MaxCents - c.MinCents), c.Rate);
            Table.SetValue("Buchungstext", QString::fromUtf8(c.Texts[pick(3)]), row);
            Table.SetValue("EUER", QString::fromUtf8(c.EuerLine), row);
            if (c.MinCents > 19900)
                Table.SetValue("AfA", QStringLiteral("3"), row);
            Table.SetValue("Netto", a.Net, row);
            Table.SetValue("MWStProz", QString::number(c.Rate), row);
            Table.SetValue("MWSt", a.Vat, row);
            Table.SetValue("Kategorie", QString::fromUtf8(c.Reference), row);
            Table.SetValue("Aus", a.Gross, row);
            // Parsed back from its text, as the split total is, so the balance moves by the amount
            // as shown.
            gross = StrToFloat(a.Gross);
        }
        // The balance runs in generation order and starts at 0, so it falls by each gross amount
        // and goes negative; bookings moved back to an earlier date do not reorder it.
        balance -= gross;
        Table.SetValue("Bestand", FormatFixed2(balance), row);
        // ID is one ahead of Beleg, so the first booking has voucher 1 and ID 2.
        Table.SetValue("ID", QString::number(i + 2), row);
    }
}

void WriteBenchFile(const QString &FileName, const BenchDataOptions &Options)
{
    // Uses the same two separators as the program-wide table that InitBenchProgram creates.
    TcsvList table(QChar(1), QChar(8));
    GenerateBookings(table, Options);
    table.SaveToFile(FileName);
}

namespace {

// "12,50" as ledger writes amounts, "12.50 EUR"; empty for no amount.
QString ledgerAmount(const QString &Amount)
{
    if (Amount.isEmpty())
        return QString();
    // Example: "12,50" becomes "12.50 EUR"; every comma is turned into a point.
    return QString(Amount).replace(QLatin1Char(','), QLatin1Char('.')) + QStringLiteral(" EUR");
}

// A category reference as an account below Expenses: its parts become
// sub-accounts; a split part's trailing colon names none.
QString ledgerAccount(QString Kategorie)
{
    // Example: "Büro:" becomes Expenses:Büro and "Büro:Porto" becomes Expenses:Büro:Porto; every
    // trailing colon is dropped.
    while (Kategorie.endsWith(QLatin1Char(':')))
        Kategorie.chop(1);
    return QStringLiteral("Expenses:") + Kategorie;
}

void appendPosting(QByteArray &Out, const QString &Account, const QString &Amount)
{
    // Postings are indented, and the account is kept two spaces from its amount, which ledger
    // needs in order to tell them apart; a posting without an amount is left for ledger to
    // balance.
    Out += "    ";
    Out += Account.toUtf8();
    if (!Amount.isEmpty()) {
        Out += "  ";
        Out += ledgerAmount(Amount).toUtf8();
    }
    Out += '\n';
}

// The expense as the EÜR report's "Summe Brutto" counts it: its net amount
// and its VAT (a booking without VAT stores "0").
QString grossAmount(const QString &Net, const QString &Vat)
{
    // Example: net 10,00 and VAT 1,90 give 11.90; the VAT falls back to 0 through StrToFloatDef's
    // default.
    return FormatFixed2(RoundCents(StrToFloat(Net) + StrToFloatDef(Vat, 0)));
}

} // namespace

void WriteLedgerJournal(const TcsvList &Table, const QString &FileName)
{
    QByteArray out;
    // Reserves about 200 bytes per booking, so the buffer seldom has to grow while rows are
    // appended.
    out.reserve(qsizetype(Table.Data.size()) * 200);
    for (int row = 0; row < Table.Data.size(); ++row) {
        const auto value = [&](const char *Name) { return Table.GetValue(QLatin1String(Name), row); };
        // Datum is expected as dd.mm.yyyy, e.g. 31.12.2010, which the next lines turn into
        // 2010/12/31, followed by the payee as the transaction's description.
        const QString datum = value("Datum");
        // dd.mm.yyyy as yyyy/mm/dd.
        out += (datum.mid(6, 4) + QLatin1Char('/') + datum.mid(3, 2) + QLatin1Char('/')
                + datum.left(2) + QLatin1Char(' ') + value("Empfaenger"))
                   .toUtf8();
        out += '\n';
        if (value("Kategorie") == QLatin1String("Splittbuchung")) {
            for (const QString &part : value("Splittbuchung").split(SplitSep)) {
                const QStringList cells = part.split(SplitPartSep);
                // Cells 1, 3 and 4 of each part are its reference, net and VAT, in the order
                // GenerateBookings joins them.
                appendPosting(out, ledgerAccount(cells.value(1)), grossAmount(cells.value(3), cells.value(4)));
            }
        } else {
            appendPosting(out, ledgerAccount(value("Kategorie")), grossAmount(value("Netto"), value("MWSt")));
        }
        // The bank posting has no amount, so ledger fills in the negated sum of the expense
        // postings.
        appendPosting(out, QStringLiteral("Assets:Bank"), QString());
        out += '\n';
    }
    QFile file(FileName);
    // A failed open or a short write is reported only on stderr; the caller is not told.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size())
        std::fprintf(stderr, "Kann %s nicht schreiben\n", qPrintable(FileName));
}
