#include "bookings/BelegCalc.h"

#include "app/Utils.h"
#include "bookings/BuchungstextCompletion.h"
#include "bookings/KatList.h"
#include "data/Errors.h"
#include "data/qv_csv.h"
#include "tests/bookings/BookingTable.h"

#include <QLocale>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <climits>

namespace {

class BelegCalc : public ::testing::Test
{
protected:
    BelegCalc() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
};

// The fields of a row in their order, each "Name=value".
QStringList FieldsOf(const TcsvList &Table, const QString &Row)
{
    QStringList fields;
    for (const QString &field : Row.split(Table.FieldSep)) {
        const QString nr = field.section(Table.ValueSep, 0, 0);
        QString name = "?" + nr;
        for (const TCSVFieldDef &def : Table.FieldDefs)
            if (def.Nr == nr)
                name = def.Name;
        fields << name + '=' + field.section(Table.ValueSep, 1);
    }
    return fields;
}

} // namespace

// Both handlers, in both orders of typing: the label that ran last decides
// the form of the VAT text, the net amount is the same.
TEST_F(BelegCalc, VatLabels)
{
    struct Case
    {
        const char *betrag;
        const char *rate;
        const char *ustAfterRate; // cbMWStProzChange ran last
        const char *ustAfterAmount; // edBetragChange ran last
        const char *netto;
    } const cases[] = {
        {"119,00", "19", "19", "19,00", "100,00"},
        {"10,00", "7", "0,65", "0,65", "9,35"},     // 10 * 7 / 107 = 0,654...
        {"100", "0", "0", "0,00", "100,00"},
        {"0,01", "19", "0", "0,00", "0,01"},
        {"-119", "19", "-19", "-19,00", "-100,00"}, // a credit note
        {"107,5", "7", "7,03", "7,03", "100,47"},
        // From the gross as stored: 12,345 is stored as 12,34 (1234,5 cents,
        // to the even cent), whose VAT is 1,97 and net 10,37.
        {"12,345", "19", "1,97", "1,97", "10,37"},
        {"1.499,00", "19", "239,34", "239,34", "1259,66"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.betrag + std::string(" @ ") + c.rate);
        const QString betrag = UngroupedAmount(c.betrag);
        const TVatLabels rate = VatAfterRateChange(betrag, c.rate, "alt");
        EXPECT_EQ(rate.USt, c.ustAfterRate);
        EXPECT_EQ(rate.Netto, c.netto);
        const TVatLabels amount = VatAfterAmountChange(betrag, c.rate);
        EXPECT_EQ(amount.USt, c.ustAfterAmount);
        EXPECT_EQ(amount.Netto, c.netto);
        // Net and VAT add up to the stored Aus, to the cent.
        EXPECT_EQ(FormatFixed2(RoundCents(StrToFloat(amount.Netto) + StrToFloat(amount.USt))), AusValue(betrag));
    }
}

// The gross as the booking stores it, as the net label and a split part
// show it: a text of at most two decimals as it stands, any other rounded.
TEST_F(BelegCalc, GrossAsStored)
{
    const struct
    {
        const char *betrag;
        const char *stored;
    } cases[] = {
        {"12,5", "12,5"},   {"12,50", "12,50"}, {"-3", "-3"},     {"119", "119"},
        {"0,125", "0,12"},  {"12,345", "12,34"}, {"0,135", "0,14"}, {"1E2", "100,00"},
        {"+5", "5,00"},     {" 12,5", "12,50"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GrossAsStored(c.betrag), c.stored) << c.betrag;
    EXPECT_THROW(GrossAsStored("abc"), ConvertError);
}

// The net label as stored: with a rate, from the gross as stored less the
// VAT label; without one, the gross as stored unless an edited booking
// brought a VAT of its own.
TEST_F(BelegCalc, StoredNetto)
{
    const struct
    {
        const char *what;
        const char *betrag;
        const char *rate;
        const char *ust;
        const char *netto; // the label before
        const char *stored;
    } cases[] = {
        {"rate", "119,00", "19", "19", "alt", "100,00"},
        {"rate, gross rounded", "12,345", "19", "1,97", "alt", "10,37"},
        {"rate taken away", "119,00", "", "0,00", "100,00", "119,00"},
        {"no rate, halfway cent", "0,125", "", "0,00", "0,125", "0,12"},
        {"no rate, as typed", "12,5", "", "0,00", "12,5", "12,5"},
        {"edited booking with a VAT but no rate", "5,50", "", "0,88", "4,60", "4,62"},
        {"VAT label that is no number, no rate", "5,50", "", "abc", "4,60", "4,60"},
        {"no amount", "", "19", "0,00", "alt", "alt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StoredNetto(c.betrag, c.rate, c.ust, c.netto), c.stored) << c.what;
}

TEST_F(BelegCalc, VatLabelsWithoutAmountOrRate)
{
    // Without an amount the rate handler leaves the net label alone; without
    // a rate both handlers show the gross as stored, so that the net of a
    // rate taken away does not stay.
    EXPECT_EQ(VatAfterRateChange("", "19", "9,99").USt, "0,00");
    EXPECT_EQ(VatAfterRateChange("", "19", "9,99").Netto, "9,99");
    EXPECT_EQ(VatAfterRateChange("12,5", "", "9,99").USt, "0,00");
    EXPECT_EQ(VatAfterRateChange("12,5", "", "9,99").Netto, "12,5");
    EXPECT_EQ(VatAfterRateChange("0,125", "", "9,99").Netto, "0,12");

    EXPECT_EQ(VatAfterAmountChange("12,5", "").USt, "0,00");
    EXPECT_EQ(VatAfterAmountChange("12,5", "").Netto, "12,5");
    EXPECT_EQ(VatAfterAmountChange("0,125", "").Netto, "0,12");
    EXPECT_EQ(VatAfterAmountChange("", "19").Netto, "0,00");
    EXPECT_EQ(VatAfterAmountChange("", "").Netto, "0,00");
}

// While a filled amount or rate is no number, both labels say that nothing
// can be computed, as both handlers run while the user types; storing it
// raises the conversion error that names the text.
TEST_F(BelegCalc, VatOfTextsThatAreNoNumbers)
{
    const struct
    {
        const char *betrag;
        const char *rate;
        const char *message;
    } cases[] = {
        {"abc", "19", "„abc“ ist keine gültige Zahl."},
        {"zwölf", "", "„zwölf“ ist keine gültige Zahl."}, // no rate: no VAT, but no net either
        {"12.50", "19", "„12.50“ ist keine gültige Zahl."}, // a '.' that groups no digits
        {"119", "19,5", "„19,5“ ist keine gültige ganze Zahl."},
        {"119", "1b", "„1b“ ist keine gültige ganze Zahl."},
        {"", "1b", nullptr}, // the rate alone; OK needs an amount first
        {"abc", "x", "„abc“ ist keine gültige Zahl."}, // the amount is named first
        {"119", "-100", "Division durch Null."},
        // Finite, but beyond the cent: a number, too large.
        {"1e400", "19", "„1e400“ ist zu groß: Beträge ab 1.000.000.000.000.000 € kann das Programm nicht "
                        "mehr auf den Cent genau rechnen."},
        {"1E15", "0", "„1E15“ ist zu groß: Beträge ab 1.000.000.000.000.000 € kann das Programm nicht "
                      "mehr auf den Cent genau rechnen."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.betrag + std::string(" @ ") + c.rate);
        const TVatLabels rate = VatAfterRateChange(c.betrag, c.rate, "alt");
        EXPECT_EQ(rate.USt, NotComputable);
        EXPECT_EQ(rate.Netto, NotComputable);
        const TVatLabels amount = VatAfterAmountChange(c.betrag, c.rate);
        EXPECT_EQ(amount.USt, NotComputable);
        EXPECT_EQ(amount.Netto, NotComputable);
        if (!c.message)
            continue;
        try {
            CheckVatInput(c.betrag, c.rate);
            ADD_FAILURE() << "no error";
        } catch (const ConvertError &error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
    }
    EXPECT_NO_THROW(CheckVatInput("119,00", ""));
    EXPECT_NO_THROW(CheckVatInput("119,00", "19"));
}

TEST_F(BelegCalc, AusAndBestand)
{
    EXPECT_EQ(AusValue("12,5"), "12,50");
    EXPECT_EQ(AusValue("0,125"), "0,12"); // halfway: to the even cent
    EXPECT_EQ(AusValue("0,135"), "0,14");
    EXPECT_EQ(AusValue("119"), "119,00");
    EXPECT_THROW(AusValue("abc"), ConvertError);

    EXPECT_EQ(BestandValue(-100.0L, "19,5"), "-119,5");
    EXPECT_EQ(BestandValue(0.0L, "10"), "-10");
}

TEST_F(BelegCalc, Kategorie)
{
    EXPECT_EQ(BillKategorie("Büro", "Porto"), "Büro:Porto");
    EXPECT_EQ(BillKategorie("Büro", ""), "Büro");
    EXPECT_EQ(BillKategorie("", ""), "");
    EXPECT_EQ(MainKategorie("Büro:Porto:Inland"), "Büro");
    EXPECT_EQ(MainKategorie("Büro"), "Büro");
}

TEST_F(BelegCalc, RowOfANewBookingInFieldOrder)
{
    const auto table = MakeTable({});
    TBillValues v;
    v.Beleg = "13";
    v.Datum = "03.01.2011";
    v.Buchungstext = "Porto";
    v.Empfaenger = "Post";
    v.EUER = "Aufwendungen für Telekommunikation";
    v.AfA = "3";
    v.Netto = "100,00";
    v.MWStProz = "19";
    v.MWSt = "19";
    v.Kat = "Büro";
    v.UKat = "Porto";
    v.Betrag = "119";
    v.Bildliste = "/a.jpg" + QString(QChar(3)) + "/b.jpg";
    v.ID = "lbID"; // a new booking ignores it
    qint32 maxId = 7;
    const QString row = BuildBillRow(*table, v, -10.0L, true, maxId);
    EXPECT_EQ(maxId, 8);
    EXPECT_EQ(FieldsOf(*table, row),
              (QStringList{"Beleg=13", "Datum=03.01.2011", "Buchungstext=Porto", "Empfaenger=Post",
                           "EUER=Aufwendungen für Telekommunikation", "AfA=3", "Netto=100,00",
                           "MWStProz=19", "MWSt=19", "Kategorie=Büro:Porto", "Aus=119,00",
                           "Bestand=-129", "Bildliste=/a.jpg\x03/b.jpg", "ID=8"}));
    EXPECT_FALSE(row.startsWith(table->FieldSep));
}

TEST_F(BelegCalc, RowLeavesEmptyValuesOut)
{
    const auto table = MakeTable({});
    TBillValues v;
    v.Datum = "03.01.2011";
    v.Buchungstext = "Porto";
    v.Betrag = "12,5";
    v.Netto = "12,5";
    v.MWSt = "0,00";
    v.Kat = "Büro"; // no sub category: the main category alone
    v.ID = "41";
    qint32 maxId = 50;
    EXPECT_EQ(FieldsOf(*table, BuildBillRow(*table, v, 0, false, maxId)),
              (QStringList{"Datum=03.01.2011", "Buchungstext=Porto", "Netto=12,5", "MWSt=0,00",
                           "Kategorie=Büro", "Aus=12,50", "Bestand=-12,5", "ID=41"}));
    EXPECT_EQ(maxId, 50) << "an edited booking keeps its ID";

    v.Kat.clear(); // neither main nor sub category: no field Kategorie
    EXPECT_FALSE(FieldsOf(*table, BuildBillRow(*table, v, 0, false, maxId)).join('|').contains("Kategorie"));
}

// A row is a line of the file: a line break or a field separator pasted
// into an edit must not split the booking.
TEST_F(BelegCalc, RowValuesHoldNoLineBreak)
{
    const auto table = MakeTable({});
    TBillValues v;
    v.Datum = "03.01.2011";
    v.Buchungstext = "Porto\r\nBrief";
    v.Beleg = "1\n2";
    v.Empfaenger = QString("Post") + QChar(1) + "AG";
    v.Betrag = "5";
    qint32 maxId = 1;
    const QString row = BuildBillRow(*table, v, 0, true, maxId);
    EXPECT_FALSE(row.contains('\r') || row.contains('\n'));
    table->Data << row;
    EXPECT_EQ(table->GetValue("Buchungstext", 0), "Porto Brief");
    EXPECT_EQ(table->GetValue("Beleg", 0), "1 2");
    EXPECT_EQ(table->GetValue("Empfaenger", 0), "Post AG");
}

TEST_F(BelegCalc, RowWithAnAmountThatIsNoNumber)
{
    const auto table = MakeTable({});
    TBillValues v;
    v.Buchungstext = "Porto";
    qint32 maxId = 5;
    for (const char *betrag : {"zwölf", "1e400", "-1E16"}) {
        SCOPED_TRACE(betrag);
        v.Betrag = QString::fromUtf8(betrag);
        EXPECT_THROW(BuildBillRow(*table, v, 0, true, maxId), ConvertError);
        EXPECT_EQ(maxId, 5) << "no ID is used up";
    }

    maxId = INT_MAX; // no further ID: refused, not overflowed
    v.Betrag = "1";
    EXPECT_THROW(BuildBillRow(*table, v, 0, true, maxId), AppError);
    EXPECT_EQ(maxId, INT_MAX);
}

TEST_F(BelegCalc, EuerItems)
{
    const QList<TEuerItem> items = EuerItems("01 BAG-P#04 Bezogene Fremdleistungen#xy Ohne Nummer");
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].Text, "BAG-P");
    EXPECT_EQ(items[0].Nr, 1);
    EXPECT_EQ(items[1].Text, "Bezogene Fremdleistungen");
    EXPECT_EQ(items[1].Nr, 4);
    EXPECT_EQ(items[2].Nr, 1) << "an unreadable number counts 1";
    EXPECT_EQ(EuerHelpTopic(4), "EURTexte.htm#04");
    EXPECT_EQ(EuerHelpTopic(27), "EURTexte.htm#27");
}

TEST_F(BelegCalc, CategoriesOffered)
{
    TKatList kats;
    kats.SetStrings({"Büro:Porto", "Kfz:Benzin", "Büro", "Reisen"});
    const auto table = MakeTable({{{"Kategorie", "Büro:Papier"}},
                                  {{"Kategorie", "Splittbuchung"}},
                                  {{"Kategorie", "Büro:Porto"}},
                                  {{"Kategorie", "büro:Tinte"}},
                                  {{"Beleg", "1"}}});
    EXPECT_EQ(MainKategorien(kats, *table),
              (QStringList{"Büro", "büro", "Kfz", "Reisen", "Splittbuchung"}));
    // Rows first, then the list; the main category compared exactly.
    EXPECT_EQ(SubKategorien(*table, kats, "Büro"), (QStringList{"Papier", "Porto"}));
    EXPECT_EQ(SubKategorien(*table, kats, "Kfz"), (QStringList{"Benzin"}));
    EXPECT_TRUE(SubKategorien(*table, kats, "Reisen").isEmpty());
}

TEST_F(BelegCalc, MaxBookingID)
{
    const auto table = MakeTable({{{"ID", "4"}}, {{"ID", "x"}}, {{"ID", "9"}}, {{"Beleg", "1"}}});
    qint32 maxId = 1;
    RaiseMaxBookingID(*table, maxId);
    EXPECT_EQ(maxId, 9);
    maxId = 20; // never lowered
    RaiseMaxBookingID(*table, maxId);
    EXPECT_EQ(maxId, 20);
}

TEST_F(BelegCalc, Autocompletion)
{
    const auto table = MakeTable({{{"Buchungstext", "Miete"}},
                                  {{"Buchungstext", "Porto"}},
                                  {{"Buchungstext", "porto Paket"}},
                                  {{"Buchungstext", "Übernachtung"}}});
    EXPECT_EQ(CompleteBuchungstext(*table, "Por"), "Porto");
    EXPECT_EQ(CompleteBuchungstext(*table, "pOR"), "Porto");
    EXPECT_EQ(CompleteBuchungstext(*table, "porto "), "porto Paket");
    EXPECT_EQ(CompleteBuchungstext(*table, "übe"), "Übernachtung");
    EXPECT_EQ(CompleteBuchungstext(*table, "Po"), std::nullopt) << "at most two characters";
    EXPECT_EQ(CompleteBuchungstext(*table, "Fax"), std::nullopt);
}

// The index answers as the walk over the rows: generated texts of a few
// syllables, some of them in other cases or with ß, umlauts and a
// line-break mark, repeated, empty or missing, and the table's tag of the
// text given twice in some rows; typed every prefix of them in several
// cases, and texts that begin nothing.
TEST_F(BelegCalc, CompletionIndexAnswersAsTheWalk)
{
    const QStringList syllables{"Por", "to", "ü", "Ü", "ber", "BER", "ß", "SS", "stra", "e", " ", "Ä", "i",
                                "İ", "ı", "\u0149", "ﬀ", QString(QChar(2)), "Kü", "ch", "e", "€"};
    QRandomGenerator random(7);
    for (int variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE(variant);
        QList<Fields> rows;
        QStringList texts;
        for (int r = 0; r < 80; ++r) {
            QString text;
            for (int k = int(random.bounded(6)); k > 0; --k)
                text += syllables.at(int(random.bounded(int(syllables.size()))));
            if (random.bounded(5) == 0 && !texts.isEmpty())
                text = texts.at(int(random.bounded(int(texts.size()))));
            texts << text;
            if (random.bounded(10) == 0)
                rows.append(Fields{{"Beleg", "1"}});
            else
                rows.append(Fields{{"Beleg", "1"}, {"Buchungstext", text}});
        }
        const auto table = MakeTable(rows);
        // A second text field in a row: the first is read.
        for (int r = 0; r < table->Data.size(); r += 7)
            table->Data.replace(r, table->Data.at(r) + QChar(1) + table->GetFieldNr("Buchungstext") + QChar(8)
                                       + "Porto");

        const TBuchungstextCompletion index(*table);
        QStringList typed{"", "x", "zzzz", "Porto", "\u00FF\u00FF\u00FF"};
        texts.removeDuplicates();
        for (const QString &text : std::as_const(texts))
            for (qsizetype n = 0; n <= text.size(); ++n) {
                typed << text.left(n) << text.left(n).toUpper() << text.left(n).toLower();
                typed << text.left(n) + "q";
            }
        for (const QString &t : std::as_const(typed))
            ASSERT_EQ(index.Complete(t), CompleteBuchungstext(*table, t)) << t.toStdString();
    }

    // A table without the text field completes nothing.
    TcsvList bare(QChar(1), QChar(8));
    bare.NewFile(QStringLiteral("Beleg"));
    bare.Data = {QStringLiteral("1") + QChar(8) + "Porto"};
    EXPECT_EQ(TBuchungstextCompletion(bare).Complete("Por"), std::nullopt);
    EXPECT_EQ(CompleteBuchungstext(bare, "Por"), std::nullopt);
}

TEST_F(BelegCalc, FirstLetter)
{
    EXPECT_EQ(FirstLetterKey("", 'm'), QChar('M'));
    EXPECT_EQ(FirstLetterKey("", 'z'), QChar('Z'));
    EXPECT_EQ(FirstLetterKey("", u'ä'), QChar(u'Ä'));
    EXPECT_EQ(FirstLetterKey("", u'ö'), QChar(u'Ö'));
    EXPECT_EQ(FirstLetterKey("", u'ü'), QChar(u'Ü'));
    EXPECT_EQ(FirstLetterKey("", u'ß'), QChar(u'ß')) << "no single upper-case letter";
    EXPECT_EQ(FirstLetterKey("", u'é'), QChar(u'é'));
    EXPECT_EQ(FirstLetterKey("Ü", u'ü'), QChar(u'ü'));
    EXPECT_EQ(FirstLetterKey("", '1'), QChar('1'));
    EXPECT_EQ(FirstLetterKey("M", 'm'), QChar('m')) << "only into an empty text";
}

TEST_F(BelegCalc, NextBelegNr)
{
    const struct
    {
        QStringList belege;
        qint64 next;
    } cases[] = {
        {{"7", "12", "A-3", ""}, 13},
        {{"-5"}, 1},
        {{}, 1},
        {{"A1", "B2"}, 1},
        {{" 8", "2147483647"}, 2147483648LL},
        {{"99999999999"}, 1}, // no 32-bit whole number
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.belege.join(',').toStdString());
        QList<Fields> rows;
        for (const QString &beleg : c.belege)
            rows.append(beleg.isEmpty() ? Fields{{"Buchungstext", "ohne Beleg"}} : Fields{{"Beleg", beleg}});
        EXPECT_EQ(NextBelegNr(*MakeTable(rows)), c.next);
    }
}
