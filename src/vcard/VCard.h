#pragma once

// Contacts as vCard files: writing version 4.0 (RFC 6350: UTF-8, CRLF, lines folded at 75
// octets, texts escaped) and reading the cards that phones and other address books write
// (versions 2.1, 3.0 and 4.0: folded lines, escapes, grouped properties, bare and quoted
// parameters, quoted-printable values, several TEL, EMAIL and URL lines).
//
// A card becomes the ten fields of a contact: FN (or N, or ORG) the name, ORG the company, the
// first ADR (or LABEL) the address, TEL by type into home, work, mobile and fax, the
// preferred EMAIL and URL, NOTE the miscellaneous text. Phones, e-mail addresses and web
// sites that find no field of their own, or are too long for it, are added to the
// miscellaneous text, so nothing the card says about them is dropped or cut here; cutting
// the other fields to the table's widths is the importer's business. Values are decoded from
// bytes: quoted-printable first, then the CHARSET the line names (UTF-8 when none). Web sites
// are written as URIs (with a scheme, never backslash-escaped), e-mail addresses as one line.

#include "vcard/ContactFields.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

class VCard
{
public:
    static QByteArray Write(const std::vector<ContactFields>& contacts);
    // `warnings` (when given) gains a sentence for each card that had to be read as far as it
    // went (no END:VCARD).
    static std::vector<ContactFields> Read(const QByteArray& file, QStringList* warnings = nullptr);

    // Splits a content line into lines of at most 75 octets, the later ones starting with a
    // space; a UTF-8 character is never split.
    static QByteArray Fold(const QByteArray& line);
};
