#pragma once

#include <QtGlobal>
#include <csignal>
#include <sys/resource.h>

// While it lives, writes to files fail past bytes as on a full disk (the
// process's file-size limit, the signal it would raise ignored): a write
// gets "File too large" where the disk would answer "No space left".
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous = {};
    struct sigaction m_previousAction = {};
};
