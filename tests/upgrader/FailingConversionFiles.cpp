/*
 * Counts each changing file operation through FailsNow. At the chosen count it either reports a
 * full-disk error instead of doing the operation, or lets the operation finish and then, in Done,
 * ends the process. FailAt and CrashAfter reset the count, so one object serves one conversion at
 * a time.
 */
#include "FailingConversionFiles.h"

#include <unistd.h>

bool FailingConversionFiles::FailsNow(std::string& error)
{
    ++seen_;
    // A failAt_ of 0 disables failing, which is what CrashAfter sets.
    if (failAt_ != 0 && seen_ == failAt_) {
        failed_ = true;
        error = "No space left on device";
        return true;
    }
    return false;
}

bool FailingConversionFiles::Done(bool result) const
{
    // _exit skips destructors and stdio flushing, so the files stay exactly as the operation left
    // them.
    if (crashAfter_ != 0 && seen_ == crashAfter_) {
        ::_exit(kCrashStatus);
    }
    return result;
}

bool FailingConversionFiles::Write(const std::string& path, const std::string& bytes,
                                   const std::string& modeLike, std::string& error)
{
    if (FailsNow(error)) {
        std::string ignored;
        // Half the bytes really are written, so a failed write leaves a partial file behind. That
        // write's own error is dropped in favour of the injected one.
        ConversionFiles::Write(path, bytes.substr(0, bytes.size() / 2), modeLike, ignored);
        return false;
    }
    return Done(ConversionFiles::Write(path, bytes, modeLike, error));
}

bool FailingConversionFiles::Rename(const std::string& from, const std::string& to,
                                    std::string& error)
{
    // A failing rename, remove or sync is not performed at all.
    return FailsNow(error) ? false : Done(ConversionFiles::Rename(from, to, error));
}

bool FailingConversionFiles::Remove(const std::string& path, std::string& error)
{
    return FailsNow(error) ? false : Done(ConversionFiles::Remove(path, error));
}

bool FailingConversionFiles::SyncDirectory(const std::string& dir, std::string& error)
{
    return FailsNow(error) ? false : Done(ConversionFiles::SyncDirectory(dir, error));
}
