#include "data_file.h"

#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ondes::qt {

namespace {

/// The temporary file's descriptor as a device for Qt's writers (PNG, PDF) and ours. Its own
/// buffer, written out with every error kept: Qt's file buffer drops the error of the write
/// it makes at its close, and the old file was then replaced by a cut one.
class DescriptorDevice : public QIODevice {
public:
    explicit DescriptorDevice(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    /// The first system error met, 0 if none.
    int error() const { return error_; }
    /// Writes out what is held; false (and `error()`) if the system refused it.
    bool drain() {
        std::size_t done = 0;
        while (!error_ && done < held_.size()) {
            const ssize_t n = ::write(fd_, held_.data() + done, held_.size() - done);
            if (n > 0) {
                done += std::size_t(n);
            } else if (n < 0 && errno != EINTR) {
                error_ = errno;
            } else if (n == 0) {
                error_ = EIO;
            }
        }
        held_.clear();
        return !error_;
    }
    // Written in order, never sought: a writer that seeks would be told it cannot.
    bool isSequential() const override { return true; }

protected:
    qint64 writeData(const char* data, qint64 size) override {
        if (error_) return -1;
        held_.append(data, std::size_t(size));
        if (held_.size() >= chunk && !drain()) return -1;
        return size;
    }
    qint64 readData(char*, qint64) override { return -1; }

private:
    static constexpr std::size_t chunk = 64 * 1024;
    int fd_;
    int error_ = 0;
    std::string held_;
};

QString cannotWrite(const QString& path, const QString& why, bool oldKept) {
    QString text = QStringLiteral("impossible d'écrire «\u00A0%1\u00A0»\u00A0: %2").arg(path, why);
    if (oldKept) text += QStringLiteral("\u00A0; l'ancien fichier est resté tel quel");
    return text;
}

// Removes the temporary file unless it took the old one's place.
struct Aside {
    QByteArray path;
    int fd = -1;
    bool placed = false;
    ~Aside() {
        if (fd >= 0) ::close(fd);
        if (!placed && !path.isEmpty()) ::unlink(path.constData());
    }
};

}  // namespace

QString systemErrorText(int error) {
    switch (error) {
        case ENOSPC: return QStringLiteral("plus de place sur le disque");
        case EDQUOT: return QStringLiteral("quota du disque dépassé");
        case EACCES:
        case EPERM: return QStringLiteral("permission refusée");
        case ENOENT: return QStringLiteral("le dossier n'existe pas");
        case ENOTDIR: return QStringLiteral("le chemin passe par un fichier qui n'est pas un dossier");
        case EISDIR: return QStringLiteral("c'est un dossier");
        case EROFS: return QStringLiteral("le support est en lecture seule");
        case EIO: return QStringLiteral("erreur d'entrée-sortie du support (clé retirée, disque ou partage en panne ?)");
        case EFBIG: return QStringLiteral("fichier trop grand pour ce support");
        case ENAMETOOLONG: return QStringLiteral("nom de fichier trop long");
        case ELOOP: return QStringLiteral("trop de liens symboliques");
        case EBUSY:
        case ETXTBSY: return QStringLiteral("le fichier est occupé");
        case ENOMEM: return QStringLiteral("mémoire insuffisante");
        case EMFILE:
        case ENFILE: return QStringLiteral("trop de fichiers ouverts");
        case ENXIO:
        case ENODEV: return QStringLiteral("le support n'est plus là");
        case ESTALE:
        case ENOTCONN:
        case ETIMEDOUT:
        case EHOSTDOWN:
        case EHOSTUNREACH: return QStringLiteral("le partage réseau ne répond plus");
        default: return QStringLiteral("erreur du système n° %1").arg(error);
    }
}

QString writeWholeFile(const QString& path, const std::function<QString(QIODevice&)>& write) {
    const QByteArray given = QFile::encodeName(path);
    QByteArray target = given;
    bool replacing = false;
    mode_t mode = 0;
    if (struct stat link; ::lstat(given.constData(), &link) == 0) {
        // What stands there now is replaced only if it is a plain file, reached through a link
        // or not: a device, a pipe or a folder under that name is no file of the user's.
        struct stat file;
        if (::stat(given.constData(), &file) != 0) {
            return cannotWrite(path, QStringLiteral("c'est un lien qui ne mène à aucun fichier"), false);
        }
        if (!S_ISREG(file.st_mode)) {
            return cannotWrite(path, QStringLiteral("ce n'est pas un fichier ordinaire, il n'est pas remplacé"), false);
        }
        if (::access(given.constData(), W_OK) != 0) return cannotWrite(path, systemErrorText(errno), true);
        if (char* real = ::realpath(given.constData(), nullptr)) {
            target = real;
            std::free(real);
        }
        replacing = true;
        mode = file.st_mode & 07777;
    } else if (errno != ENOENT) {
        return cannotWrite(path, systemErrorText(errno), false);
    }
    const QFileInfo where(QFile::decodeName(target));
    const QByteArray folder = QFile::encodeName(where.absolutePath());

    // Beside it, under a name of its own: on the same disk, so that it replaces the old file
    // in one step. Private until complete when it replaces a file, whose permissions it takes.
    Aside aside;
    for (int attempt = 0; attempt < 100 && aside.fd < 0; ++attempt) {
        const QByteArray name = target + '.' + QByteArray::number(QRandomGenerator::global()->generate() % 2176782336u, 36);
        aside.fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (aside.fd >= 0) {
            aside.path = name;
        } else if (errno == ENOENT && QFileInfo(where.absolutePath()).isDir()) {
            // /proc, /sys: a folder where no file can be made.
            return cannotWrite(path, QStringLiteral("aucun fichier ne peut être créé dans ce dossier"), replacing);
        } else if (errno != EEXIST) {
            return cannotWrite(path, systemErrorText(errno), replacing);
        }
    }
    if (aside.fd < 0) return cannotWrite(path, systemErrorText(EEXIST), replacing);
    if (replacing) (void)::fchmod(aside.fd, mode);  // a USB key's FAT keeps no permissions: not an error

    DescriptorDevice device(aside.fd);
    const QString why = write(device);
    device.drain();
    if (device.error()) return cannotWrite(path, systemErrorText(device.error()), replacing);
    if (!why.isEmpty()) return cannotWrite(path, why, replacing);
    // On a USB key or a share the disk may say no only now: its answer is checked, not assumed.
    if (::fsync(aside.fd) != 0) return cannotWrite(path, systemErrorText(errno), replacing);
    const int fd = aside.fd;
    aside.fd = -1;
    if (::close(fd) != 0) return cannotWrite(path, systemErrorText(errno), replacing);
    if (::rename(aside.path.constData(), target.constData()) != 0) return cannotWrite(path, systemErrorText(errno), replacing);
    aside.placed = true;
    // The new name on the disk too; a file system that cannot sync a folder has nothing to say.
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return {};
}

QString saveText(const QString& path, const std::string& text) {
    return writeWholeFile(path, [&](QIODevice& device) {
        const auto size = static_cast<qint64>(text.size());
        return device.write(text.data(), size) == size ? QString() : QStringLiteral("écriture interrompue");
    });
}

}  // namespace ondes::qt
