// A small disk of the test's own: a tmpfs mounted on a fresh folder, which the test fills to
// the last byte, or nearly, as a teacher's USB key is. Mounting needs a mount namespace of the
// test's own: CTest starts these tests under `unshare -rm` and says so by
// ONDES_PRIVATE_MOUNT=1; anywhere else they are skipped, never mounted on the machine itself.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace ondes::testing {

class SmallDisk {
public:
    /// A disk of `kilobytes`, mounted if the test may mount; `why` says otherwise.
    explicit SmallDisk(int kilobytes) {
        if (qgetenv("ONDES_PRIVATE_MOUNT") != "1") {
            why = "not in a mount namespace of its own (run by ctest, under unshare -rm)";
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        if (::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
            why = std::string("mount: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    std::string why;

    QString path() const { return folder_.path(); }
    QString filePath(const QString& name) const { return folder_.filePath(name); }

    /// Fills the disk to its last byte with a file of its own, then frees `room` bytes of it.
    void fill(long room = 0) {
        const QByteArray filler = QFile::encodeName(filePath(QStringLiteral("filler")));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        errno = 0;
        const std::string block(4096, 'x');
        off_t size = 0;
        for (ssize_t n; (n = ::write(fd, block.data(), block.size())) > 0;) size += n;
        ASSERT_EQ(errno, ENOSPC);
        const int cut = room > 0 ? ::ftruncate(fd, size > room ? size - room : 0) : 0;
        ::close(fd);
        ASSERT_EQ(cut, 0) << std::strerror(errno);
    }
    /// The filler gone: the whole disk free again.
    void empty() { QFile::remove(filePath(QStringLiteral("filler"))); }

    /// The files on it, the filler left out.
    QStringList files() const {
        QStringList names = QDir(path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.removeAll(QStringLiteral("filler"));
        return names;
    }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};

/// The file's bytes, or a note that there is no such file.
inline QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
}

}  // namespace ondes::testing
