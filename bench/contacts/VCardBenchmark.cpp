// Prints how long reading vCard files takes: one note of 80,000, 160,000 and 640,000
// quoted-printable soft line breaks (the time must grow with the lines, not their square),
// and an address book of some 32 MB (the largest file the import accepts) of ordinary cards.
//
// Usage: bench_vcard

#include "contacts/ContactTransfer.h"
#include "vcard/VCard.h"

#include <chrono>
#include <cstdio>

using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

QByteArray SoftBreaks(int lines)
{
    QByteArray file = "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Long note\r\n"
                      "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";
    file.reserve(file.size() + lines * 24);
    for (int i = 0; i < lines; ++i) {
        file += "Caf=C3=A9 au lait 12=\r\n";
    }
    file += "end\r\nEND:VCARD\r\n";
    return file;
}

QByteArray AddressBook(qint64 bytes)
{
    QByteArray file;
    file.reserve(bytes + 512);
    for (int i = 0; file.size() < bytes; ++i) {
        file += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Person" + QByteArray::number(i) +
                ";Anna;;;\r\nFN:Anna Person" + QByteArray::number(i) +
                "\r\nORG:Example Ltd;Sales\r\nTEL;TYPE=WORK,VOICE:+44 1904 555 011\r\n"
                "TEL;TYPE=CELL:07700 900 123\r\nEMAIL;TYPE=INTERNET:anna@example.org\r\n"
                "URL:https://example.org/anna\r\nADR;TYPE=HOME:;;12 Mill Lane;York;;YO1 7HH;"
                "UK\r\nNOTE:Met at the conference\\, 2019\r\nEND:VCARD\r\n";
    }
    return file;
}

} // namespace

int main()
{
    for (const int lines : {80'000, 160'000, 640'000}) {
        const QByteArray file = SoftBreaks(lines);
        const auto start = Clock::now();
        const std::vector<ContactFields> cards = VCard::Read(file);
        std::printf("vCard note of %d soft line breaks (%.1f MB): %.0f ms (%zu card)\n", lines,
                    double(file.size()) / (1 << 20), Ms(start), cards.size());
    }
    const QByteArray book = AddressBook(ContactTransfer::kMaxFileBytes);
    const auto start = Clock::now();
    const std::vector<ContactFields> cards = VCard::Read(book);
    std::printf("vCard address book of %.1f MB: %.0f ms (%zu cards)\n",
                double(book.size()) / (1 << 20), Ms(start), cards.size());
    return 0;
}
