#pragma once

#include "upgrader/ConversionFiles.h"

// The real file operations, except that the Nth changing operation (write, rename, remove,
// folder sync) fails as a full disk would, a write leaving half its bytes behind, or that the
// process stops dead right after it, as a crash or kill -9 would stop it. Reads never fail.
class FailingConversionFiles : public upgrader::ConversionFiles
{
public:
    void FailAt(int n)
    {
        failAt_ = n;
        crashAfter_ = 0;
        seen_ = 0;
        failed_ = false;
    }
    // For a forked child: ends the process with kCrashStatus right after the n-th operation.
    void CrashAfter(int n)
    {
        crashAfter_ = n;
        failAt_ = 0;
        seen_ = 0;
    }
    static constexpr int kCrashStatus = 86;
    bool Failed() const { return failed_; }

    bool Write(const std::string& path, const std::string& bytes, const std::string& modeLike,
               std::string& error) override;
    bool Rename(const std::string& from, const std::string& to, std::string& error) override;
    bool Remove(const std::string& path, std::string& error) override;
    bool SyncDirectory(const std::string& dir, std::string& error) override;

private:
    bool FailsNow(std::string& error);
    bool Done(bool result) const;

    int failAt_ = 0;
    int crashAfter_ = 0;
    int seen_ = 0;
    bool failed_ = false;
};
