#include "quillactl/ExportCommand.h"

#include "quillactl/AtomicFile.h"
#include "quillactl/ConsistentRead.h"
#include "quillactl/CtlReporter.h"
#include "quillactl/DiaryCollector.h"
#include "quillactl/DiaryFileKinds.h"
#include "quillactl/DiaryWriter.h"
#include "quillactl/ExitCode.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>

namespace quilla::ctl {

namespace {

namespace fs = std::filesystem;

// Overwrites a password in memory before its storage is given back.
void Forget(std::string& secret)
{
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

bool SameFile(const struct stat& a, const std::string& path)
{
    struct stat b
    {
    };
    return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool Inside(const fs::path& path, const fs::path& folder)
{
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (p == path.end() || *p != *f) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string ExportCommand::PictureFolder(const std::string& output)
{
    return output + "-pictures";
}

std::string ExportCommand::VoiceFolder(const std::string& output)
{
    return output + "-voice";
}

namespace {

// Writes the pictures a document links to into their folder, each file in one step; the
// document itself is written after them, so it never links to a picture not yet there.
bool WriteFiles(const std::string& folder, const DiaryWriter::PictureFiles& pictures,
                std::ostream& err)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        err << "quillactl: cannot create the folder " << folder << ": " << std::strerror(errno)
            << '\n';
        return false;
    }
    struct stat st
    {
    };
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        err << "quillactl: cannot write files into " << folder << ": it is no folder\n";
        return false;
    }
    for (const auto& [name, bytes] : pictures.files) {
        std::string error;
        if (!AtomicFile::Write(folder + "/" + name, bytes, error)) {
            err << "quillactl: cannot write " << folder << "/" << name << ": " << error << '\n';
            return false;
        }
    }
    return true;
}

} // namespace

bool ExportCommand::OutputAllowed(const CDiaryDatabase& db, const std::string& output,
                                  std::string& why)
{
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(fs::absolute(output, ec), ec);
    const fs::path index = fs::weakly_canonical(fs::absolute(db.IndexPath(), ec), ec);
    const fs::path folder = fs::weakly_canonical(fs::absolute(db.DiaryFolder(), ec), ec);
    if (target == index) {
        why = "the output would replace the diary's index file";
        return false;
    }
    if (Inside(target, folder)) {
        why = "the output would lie inside the diary's own folder";
        return false;
    }
    struct stat st
    {
    };
    if (::stat(output.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            why = "the output names a folder";
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            // The output is written beside it and renamed over it: a device or a pipe would be
            // replaced by a plain file, not written to.
            why = "the output names a device or a pipe, which would be replaced; write to "
                  "standard output instead";
            return false;
        }
        // Another name (a link) for one of the diary's files.
        for (const DiaryFileKind& kind : kDiaryFiles) {
            if (SameFile(st, PathOf(db, kind))) {
                why = "the output is another name for the diary file " + ShortPathOf(db, kind);
                return false;
            }
        }
    }
    return true;
}

int ExportCommand::CheckPassword(CDiaryDatabase& db, const DiaryLocation& diary,
                                 const Options& options, PasswordSource& passwords,
                                 std::ostream& err)
{
    if (!db.EntryCount()) {
        return kExitNoDiary;
    }
    if (db.entry_count == 0) {
        return kExitOk; // a diary without entries has no password yet
    }
    if (db.EntryFileSize() > CDiaryDatabase::kMaxTableBytes) {
        // Damage or a wrong file: millions of "entries" that cannot be read one by one.
        err << "quillactl: the index file is " << db.EntryFileSize()
            << " bytes long, more than any diary's can be; nothing was exported\n";
        return kExitProblems;
    }
    // The password lives in every entry: the first one is asked, or, when its texts are
    // damaged, the first whose record reads.
    bool found = db.FirstEntry(true);
    for (std::int32_t pos = 0; !found && pos < db.entry_count; ++pos) {
        db.current_index = pos;
        found = db.ReadEntryRecord();
    }
    if (!found) {
        err << "quillactl: no entry of the diary can be read, so the password cannot be checked\n";
        return kExitProblems;
    }
    std::string password;
    std::string error;
    const PasswordSource::Result got =
        passwords.Obtain(options.passwordFile, diary.Name(), password, error);
    if (got != PasswordSource::Result::Ok) {
        Forget(password);
        db.ClearEntry();
        err << "quillactl: " << error << '\n';
        return got == PasswordSource::Result::UnreadableFile ? kExitUsage : kExitWrongPassword;
    }
    const bool matches = db.PasswordMatches(password);
    Forget(password);
    db.ClearEntry();
    if (!matches) {
        err << "quillactl: wrong password for the diary " << diary.Name() << '\n';
        return kExitWrongPassword;
    }
    return kExitOk;
}

namespace {

// Asks the real source once: a read that is tried again must not ask the user again.
class OncePasswordSource : public PasswordSource
{
public:
    explicit OncePasswordSource(PasswordSource& source) : source_(source) {}
    ~OncePasswordSource() override { Forget(password_); }
    Result Obtain(const std::string& passwordFile, const std::string& diaryName,
                  std::string& password, std::string& error) override
    {
        if (!asked_) {
            asked_ = true;
            result_ = source_.Obtain(passwordFile, diaryName, password_, error_);
        }
        password = password_;
        error = error_;
        return result_;
    }

private:
    PasswordSource& source_;
    bool asked_ = false;
    Result result_ = Result::NoPassword;
    std::string password_;
    std::string error_;
};

} // namespace

namespace {

// Points each decoded clip's entry at its file (named only from the entry's number, which a
// later export keeps; nothing of the diary's texts reaches a name) or at a data: URI.
void LinkVoice(DiaryModel& model, DiaryWriter::PictureFiles* files)
{
    for (DiaryModel::Entry& entry : model.entries) {
        if (entry.voiceWav.empty()) {
            continue;
        }
        if (files != nullptr) {
            const std::string name = "entry-" + std::to_string(entry.number) + ".wav";
            files->files.emplace_back(name, entry.voiceWav);
            entry.voiceLink =
                QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(files->folder)))
                    .toStdString() +
                "/" + name;
        } else {
            entry.voiceLink = "data:audio/wav;base64," +
                              QByteArray::fromStdString(entry.voiceWav).toBase64().toStdString();
        }
    }
}

} // namespace

int ExportCommand::Run(const DiaryLocation& diary, const Options& options,
                       PasswordSource& passwords, std::ostream& out, std::ostream& err)
{
    const std::unique_ptr<DiaryWriter> writer = DiaryWriter::ForFormat(options.format);
    if (!writer) {
        err << "quillactl: unknown export format " << options.format << '\n';
        return kExitUsage;
    }
    {
        CtlReporter reporter(err);
        auto db = diary.Open(reporter);
        std::string why;
        if (!options.output.empty() && !OutputAllowed(*db, options.output, why)) {
            err << "quillactl: will not write " << options.output << ": " << why << '\n';
            return kExitUsage;
        }
        if (!options.output.empty() &&
            !OutputAllowed(*db, PictureFolder(options.output) + "/entry", why)) {
            err << "quillactl: will not write pictures into " << PictureFolder(options.output)
                << ": " << why << '\n';
            return kExitUsage;
        }
        if (!options.output.empty() && options.withVoice &&
            !OutputAllowed(*db, VoiceFolder(options.output) + "/entry", why)) {
            err << "quillactl: will not write voice clips into " << VoiceFolder(options.output)
                << ": " << why << '\n';
            return kExitUsage;
        }
    }
    // Pictures go into files beside an output file; on standard output they stay inline.
    const bool pictureFiles = !options.inlinePictures && !options.output.empty();
    DiaryWriter::PictureFiles pictures;
    pictures.folder = fs::path(PictureFolder(options.output)).filename().string();
    // Voice clips likewise: files beside an output file, inline on standard output.
    const bool voiceWanted = options.withVoice || options.inlineVoice;
    const bool voiceFiles = voiceWanted && !options.inlineVoice && !options.output.empty();
    DiaryWriter::PictureFiles voices;
    voices.folder = fs::path(VoiceFolder(options.output)).filename().string();

    // Everything is read from one state of the diary; the document is given out only then.
    OncePasswordSource once(passwords);
    {
        // Asked before the diary is read: nobody types while Quilla waits for the read.
        struct stat index
        {
        };
        if (::stat(diary.IndexPath().c_str(), &index) == 0 && index.st_size >= 420) {
            std::string password;
            std::string ignored;
            once.Obtain(options.passwordFile, diary.Name(), password, ignored);
            Forget(password);
        }
    }
    std::string document;
    bool made = false; // an address book without contacts is an empty document
    bool gaveUp = false;
    std::ostringstream unused;
    const int status = ConsistentRead::Run(
        diary, unused, err,
        [&](quilla::storage::FileSystem& fs, std::ostream&, std::ostream& e) {
            document.clear();
            made = false;
            CtlReporter reporter(e);
            auto db = diary.Open(reporter, &fs);
            if (const int s = CheckPassword(*db, diary, options, once, e); s != kExitOk) {
                return s;
            }
            const bool interrupted = db->SwitchInterrupted();
            DiaryCollector collector(*db);
            DiaryModel model = collector.Collect(diary.Name());
            voices.files.clear();
            if (voiceWanted) {
                collector.CollectVoice(model);
                LinkVoice(model, voiceFiles ? &voices : nullptr);
            }
            pictures.files.clear();
            document =
                pictureFiles ? writer->WriteLinkingPictures(model, pictures) : writer->Write(model);
            made = true;
            for (const std::string& problem : model.problems) {
                e << "quillactl: not exported: " << problem << '\n';
            }
            if (interrupted) {
                e << "quillactl: " << ConsistentRead::InterruptedSwitchMessage(*db) << '\n';
            }
            return model.problems.empty() && !reporter.Any() && !interrupted
                       ? static_cast<int>(kExitOk)
                       : static_cast<int>(kExitProblems);
        },
        &gaveUp);
    if (gaveUp || !made) {
        return status;
    }

    if (options.output.empty()) {
        out.write(document.data(), static_cast<std::streamsize>(document.size()));
        out.flush();
        if (!out) {
            err << "quillactl: the export could not be written to standard output\n";
            return kExitProblems;
        }
    } else {
        if (!pictures.files.empty() && !WriteFiles(PictureFolder(options.output), pictures, err)) {
            return kExitProblems;
        }
        if (!voices.files.empty() && !WriteFiles(VoiceFolder(options.output), voices, err)) {
            return kExitProblems;
        }
        std::string error;
        if (!AtomicFile::Write(options.output, document, error)) {
            err << "quillactl: cannot write " << options.output << ": " << error << '\n';
            return kExitProblems;
        }
    }
    return status;
}

} // namespace quilla::ctl
