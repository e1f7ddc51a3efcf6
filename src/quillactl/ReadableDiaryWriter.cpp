/*
 * Renders a DiaryModel as one Markdown, HTML or plain-text document: a title, then each entry in
 * date order with its parameters, health details, notes and converted texts, then medications,
 * contacts, reminders and planned items, then the model's problems. WriteWith builds the whole
 * string, and the local Page class appends every block to it in the syntax of the chosen Kind,
 * escaping the program's own lines for Markdown and HTML. Pictures in Markdown and HTML texts go
 * through a per-entry linker: with no PictureFiles they become data URIs, otherwise each is added
 * to pictures->files and linked by a path under pictures->folder. Only HTML gets a document
 * wrapper around the body.
 */
#include "quillactl/ReadableDiaryWriter.h"

#include "quillactl/EntryDetails.h"
#include "quillactl/EntryParameters.h"
#include "recurrence/ReminderRules.h"
#include "richtext/RichText.h"
#include "richtext/TextCheck.h"
#include "vcard/ContactFields.h"

#include <QString>
#include <QUrl>
#include <algorithm>
#include <ctime>
#include <numeric>

namespace quilla::ctl {
namespace {

using Kind = ReadableDiaryWriter::Kind;

// Formats seconds since the epoch in local time. If the time cannot be converted, or strftime
// returns 0 (empty result or more than 96 bytes), the plain number of seconds is returned, so the
// result is never empty.
std::string Strftime(std::int64_t seconds, const char* pattern)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        return std::to_string(seconds);
    }
    char text[96];
    return std::strftime(text, sizeof text, pattern, &local) > 0 ? text : std::to_string(seconds);
}

// Goes through QString, reading the text as UTF-8, so that <, >, & and double quotes become
// entities.
std::string EscapeHtml(const std::string& text)
{
    return QString::fromUtf8(text).toHtmlEscaped().toStdString();
}

// Markdown's own characters in a line of ours (dates, names) are shown as themselves.
std::string EscapeMarkdown(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // Each of these characters gets a backslash in front, e.g. "12.03." becomes "12\.03\.".
        // Bytes of multibyte UTF-8 characters are never in this set, so they pass through
        // unchanged.
        if (std::string_view("\\`*_{}[]<>()#+-.!|~").find(c) != std::string_view::npos) {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out;
}

// Converts one stored entry text into the output's syntax. Only the Markdown and HTML conversions
// receive the picture linker.
std::string Converted(Kind kind, const std::string& stored, const richtext::PictureLinker& pictures)
{
    // Of a damaged text only what can still be read; the entry's note tells of the damage.
    const QString text = richtext::TextCheck::Readable(QString::fromUtf8(stored));
    switch (kind) {
    case Kind::Markdown: return richtext::ToMarkdown(text, pictures).toStdString();
    case Kind::Html: return richtext::ToHtml(text, pictures).toStdString();
    case Kind::Text: return richtext::PlainText(text).toStdString();
    }
    // Reached only for a Kind value outside the three named ones.
    return {};
}

// Drops trailing newlines and spaces so that Body can end every block with exactly one blank line,
// whatever the converter left at the end.
std::string TrimEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// Appends blocks to a string owned by the caller. It holds only a reference, so that string must
// outlive the Page. Markdown and HTML text is escaped; plain text is written as given.
class Page
{
public:
    Page(Kind kind, std::string& out) : kind_(kind), out_(out) {}

    void Title(const std::string& text)
    {
        switch (kind_) {
        case Kind::Markdown: out_ += "# " + EscapeMarkdown(text) + "\n\n"; break;
        case Kind::Html: out_ += "<h1>" + EscapeHtml(text) + "</h1>\n"; break;
        // Plain text underlines the title with '=' as long as the text, but at least three:
        // "Diary" gets "=====" and "Ab" gets "===". The length is counted in bytes.
        case Kind::Text: out_ += text + "\n" + std::string(std::max<std::size_t>(3, text.size()), '=') + "\n\n"; break;
        }
    }
    void Heading(const std::string& text)
    {
        switch (kind_) {
        case Kind::Markdown: out_ += "## " + EscapeMarkdown(text) + "\n\n"; break;
        case Kind::Html: out_ += "<h2>" + EscapeHtml(text) + "</h2>\n"; break;
        case Kind::Text: out_ += text + "\n" + std::string(std::max<std::size_t>(3, text.size()), '-') + "\n\n"; break;
        }
    }
    void SubHeading(const std::string& text)
    {
        switch (kind_) {
        case Kind::Markdown: out_ += "### " + EscapeMarkdown(text) + "\n\n"; break;
        case Kind::Html: out_ += "<h3>" + EscapeHtml(text) + "</h3>\n"; break;
        // Plain text marks a subheading only by brackets, with no blank line after it.
        case Kind::Text: out_ += "[" + text + "]\n"; break;
        }
    }
    void Pairs(const std::vector<std::pair<std::string, std::string>>& pairs)
    {
        // An empty list writes nothing at all, so no empty <ul> and no stray blank line appear.
        if (pairs.empty()) {
            return;
        }
        if (kind_ == Kind::Html) {
            out_ += "<ul>\n";
        }
        for (const auto& [name, value] : pairs) {
            switch (kind_) {
            case Kind::Markdown: out_ += "- **" + EscapeMarkdown(name) + ":** " + EscapeMarkdown(value) + "\n"; break;
            case Kind::Html: out_ += "<li><b>" + EscapeHtml(name) + ":</b> " + EscapeHtml(value) + "</li>\n"; break;
            case Kind::Text: out_ += name + ": " + value + "\n"; break;
            }
        }
        // HTML closes the list; the other kinds end it with a blank line.
        out_ += kind_ == Kind::Html ? "</ul>\n" : "\n";
    }
    void Body(const std::string& converted)
    {
        out_ += TrimEnd(converted);
        out_ += "\n\n";
    }
    void Link(const std::string& label, const std::string& target)
    {
        switch (kind_) {
        case Kind::Markdown:
            // The Markdown target goes inside angle brackets without escaping, so a link
            // destination with spaces still parses. Only the label is escaped.
            out_ += "[" + EscapeMarkdown(label) + "](<" + target + ">)\n\n";
            break;
        case Kind::Html:
            out_ += "<p><a href=\"" + EscapeHtml(target) + "\">" + EscapeHtml(label) + "</a></p>\n";
            break;
        case Kind::Text:
            out_ += label + ": " + target + "\n\n";
            break;
        }
    }
    void Note(const std::string& text)
    {
        switch (kind_) {
        case Kind::Markdown: out_ += "*" + EscapeMarkdown(text) + "*\n\n"; break;
        case Kind::Html: out_ += "<p><em>" + EscapeHtml(text) + "</em></p>\n"; break;
        case Kind::Text: out_ += "(" + text + ")\n\n"; break;
        }
    }

private:
    Kind kind_;
    std::string& out_;
};

// Joins the non-empty parts with "; ", so no doubled separators appear: {"5 mg", "", "daily"}
// gives "5 mg; daily".
std::string Joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& part : parts) {
        if (!part.empty()) {
            out += (out.empty() ? "" : "; ") + part;
        }
    }
    return out;
}

// The health pages and the voice clip of an entry.
void WriteEntryDetails(Page& page, const DiaryModel::Entry& entry)
{
    const EntryRecord& r = entry.record;
    NamedValues health = EntryDetails::Ratings(r);
    const NamedValues measured = EntryDetails::Measurements(r);
    // Ratings come first, then measurements, all under one subheading.
    health.insert(health.end(), measured.begin(), measured.end());
    if (!health.empty()) {
        page.SubHeading("Fibromyalgia Parameters");
        page.Pairs(health);
    }
    if (const NamedValues pain = EntryDetails::PainRegions(r); !pain.empty()) {
        page.SubHeading("Body Pain Map");
        page.Pairs(pain);
    }
    // Only an entry whose record has a voice clip gets one of these three lines: a link when the
    // clip was exported, the reason when export failed, otherwise a hint about --with-voice.
    if (!r.HasVoice()) {
        return;
    }
    if (!entry.voiceLink.empty()) {
        page.Link("Voice clip", entry.voiceLink);
    } else if (!entry.voiceProblem.empty()) {
        page.Note("The voice clip could not be exported: " + entry.voiceProblem);
    } else {
        page.Note("This entry has a voice clip (exported as a WAVE file with --with-voice).");
    }
}

// Medications, contacts, reminders and planned items, each in a section of its own.
void WriteTables(Page& page, const DiaryModel& model)
{
    if (!model.medications.empty()) {
        page.Heading("Medications");
        NamedValues rows;
        for (const MedicationRecord& m : model.medications) {
            rows.emplace_back(
                m.Name(),
                Joined(
                    {m.Text(MedicationRecord::kDosage), m.Text(MedicationRecord::kFrequency),
                     m.Text(MedicationRecord::kDoctor),
                     "issued " + Strftime(m.Get(MedicationRecord::kDateIssued), "%d - %b - %Y")}));
        }
        page.Pairs(rows);
    }
    // The Contacts heading is written at the first contact not marked deleted, so a list of only
    // deleted contacts shows no heading.
    bool contactsHeading = false;
    for (const AddressRecord& a : model.contacts) {
        if (a.IsMarkedDeleted()) {
            continue;
        }
        if (!contactsHeading) {
            page.Heading("Contacts");
            contactsHeading = true;
        }
        const ContactFields contact = ContactFields::FromRecord(a);
        const std::string name = contact[ContactFields::kName].toStdString();
        page.SubHeading(name.empty() ? "(no name)" : name);
        NamedValues fields;
        // The name already has its own subheading. Fields from kCompany on are listed only when
        // they are not empty.
        for (int f = ContactFields::kCompany; f < ContactFields::kFieldCount; ++f) {
            if (!contact[f].isEmpty()) {
                fields.emplace_back(ContactFields::Label(f).toStdString(),
                                    contact[f].toStdString());
            }
        }
        page.Pairs(fields);
    }
    NamedValues reminders;
    for (const ReminderRecord& r : model.reminders) {
        const std::string interval = recurrence::ReminderIntervalName(r.Interval());
        // A reminder whose interval has no name is left out.
        if (!interval.empty()) {
            reminders.emplace_back(r.Description(),
                                   interval + ", " + recurrence::FormatReminderOccurrence(r));
        }
    }
    if (!reminders.empty()) {
        page.Heading("Reminders");
        page.Pairs(reminders);
    }
    std::vector<const PlannerRecord*> planned;
    for (const PlannerRecord& p : model.plannedItems) {
        // Items whose priority equals kDeletedMark are skipped. The rest are sorted by date;
        // stable_sort keeps items of the same date in their stored order.
        if (p.Priority() != PlannerRecord::kDeletedMark) {
            planned.push_back(&p);
        }
    }
    std::stable_sort(
        planned.begin(), planned.end(),
        [](const PlannerRecord* a, const PlannerRecord* b) { return a->Date() < b->Date(); });
    if (!planned.empty()) {
        page.Heading("Planned Items");
        NamedValues rows;
        for (const PlannerRecord* p : planned) {
            rows.emplace_back(Strftime(p->Date(), "%d - %b - %Y"),
                              p->Description() + " (" +
                                  (p->Priority() != 0 ? "Important" : "Normal") +
                                  (p->Done() ? ", done)" : ", not done)"));
        }
        page.Pairs(rows);
    }
}

} // namespace

std::string ReadableDiaryWriter::Write(const DiaryModel& model) const
{
    return WriteWith(model, nullptr);
}

std::string ReadableDiaryWriter::WriteLinkingPictures(const DiaryModel& model, PictureFiles& pictures) const
{
    return WriteWith(model, &pictures);
}

std::string ReadableDiaryWriter::WriteWith(const DiaryModel& model, PictureFiles* pictures) const
{
    std::string out;
    // HTML wraps the page in a document titled with the diary's name. It is closed after the last
    // note.
    if (kind_ == Kind::Html) {
        out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + EscapeHtml(model.name) +
               "</title>\n</head>\n<body>\n";
    }
    Page page(kind_, out);
    page.Title(model.name);

    // Date order; entries of the same moment keep their order in the diary.
    std::vector<std::size_t> order(model.entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return model.entries[a].record.DateTime() < model.entries[b].record.DateTime();
    });

    // i is the entry's index in model.entries, not its place in date order.
    for (std::size_t i : order) {
        const DiaryModel::Entry& entry = model.entries[i];
        const EntryRecord& r = entry.record;
        // Picture files are named by the entry's place in the file, which a later export keeps,
        // and the picture's place in the entry: nothing of the diary's texts reaches a name.
        int pictureNumber = 0;
        const richtext::PictureLinker linker = [&](const richtext::EmbeddedPicture& picture) {
            if (pictures == nullptr) {
                return richtext::PictureDataUri(picture);
            }
            const std::string name = "entry-" + std::to_string(i + 1) + "-" + std::to_string(++pictureNumber) +
                                     "." + richtext::PictureExtension(picture).toStdString();
            pictures->files.emplace_back(name, picture.bytes.toStdString());
            // The folder is percent-encoded as a whole before it goes into the link; the file name
            // is added after the slash as it is.
            const QString folder =
                QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(pictures->folder)));
            return folder + u'/' + QString::fromStdString(name);
        };
        // The heading is the local date and time, followed by " - " and the description when there
        // is one.
        std::string heading = Strftime(r.DateTime(), "%d - %b - %Y, %a, %H:%M");
        const std::string description = r.Description();
        if (!description.empty()) {
            heading += " - " + description;
        }
        page.Heading(heading);
        page.Pairs(NamedParameters(r, model.config));
        WriteEntryDetails(page, entry);
        // When the texts could not be read, the entry keeps its heading, parameters and details
        // but gets only this note in place of its texts.
        if (!entry.textsRead) {
            page.Note("The texts of this entry could not be read.");
            continue;
        }
        for (const std::string& damage : entry.damage) {
            page.Note("This entry's text is damaged: " + damage);
        }
        // Text 0 is the main text and has no subheading. Each later text t gets the configured
        // name of diary type t-1, or "Diary type t" when that name is empty.
        if (!entry.texts[0].empty()) {
            page.Body(Converted(kind_, entry.texts[0], linker));
        }
        for (int t = 1; t < EntryRecord::kTextCount; ++t) {
            const std::string& text = entry.texts[static_cast<std::size_t>(t)];
            if (text.empty()) {
                continue;
            }
            std::string name = model.config.DiaryTypeName(t - 1);
            page.SubHeading(name.empty() ? "Diary type " + std::to_string(t) : name);
            page.Body(Converted(kind_, text, linker));
        }
    }
    // The tables, and then the model's problems, follow all entries.
    WriteTables(page, model);
    for (const std::string& problem : model.problems) {
        page.Note(problem);
    }
    if (kind_ == Kind::Html) {
        out += "</body>\n</html>\n";
    }
    return out;
}

} // namespace quilla::ctl
