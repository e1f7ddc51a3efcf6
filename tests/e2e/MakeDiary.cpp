// quilla_e2e_make_diary <index path> <password>: adds one entry protected with the password to
// the diary, as the entries list will; for screenshots of the password prompt.

#include "storage/CDiaryDatabase.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: quilla_e2e_make_diary <index path> <password>\n");
        return 2;
    }
    const std::string path = argv[1];
    if (path.size() < 5) {
        return 2;
    }
    CDiaryDatabase db(0, path, static_cast<std::uint16_t>(path.size() - 3));
    db.ClearEntry();
    db.entry.SetPassword(argv[2]);
    db.entry.SetDateTime(1'700'000'000);
    db.SetEntryText(0, "A first day.");
    return db.AddEntry() ? 0 : 1;
}
