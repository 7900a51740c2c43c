#pragma once

// Booking templates: earlier bookings whose values the booking dialog can
// take over. A template line is six texts joined by #1: Buchungstext,
// Kategorie, Empfaenger, amount, MWStProz, EUER. A single booking of a split
// booking is a template of its own, under the split booking's payee.

#include <QChar>
#include <QString>
#include <QStringList>

class TcsvList;

inline constexpr QChar TemplateSep = QChar(1);

// The tokens of a template line, numbered from 1 as GetToken counts them.
enum TemplateToken : int {
    tplBuchungstext = 1,
    tplKategorie,
    tplEmpfaenger,
    tplBetrag,
    tplMWStProz,
    tplEUER
};

// The template lines for SearchText over the rows of Data, in row order.
// A row matches when its whole stored text (tags and separators included)
// contains the search text, both lower-cased by the locale's rules; an
// empty search text finds nothing. BookingType "Einnahmen" takes the amount
// from Ein, any other value from Aus; a normal booking without that amount
// is not offered. A split booking is offered only for "Ausgaben" and with
// an Aus, one line per single booking in stored order.
QStringList FindTemplates(const TcsvList &Data, const QString &SearchText,
                          const QString &BookingType);
