#include "data_file.h"

#include <QSaveFile>

namespace ondes::qt {

QString saveText(const QString& path, const std::string& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("impossible d'écrire « %1 » : %2").arg(path, file.errorString());
    }
    const auto size = static_cast<qint64>(text.size());
    if (file.write(text.data(), size) != size || !file.commit()) {
        file.cancelWriting();
        return QStringLiteral("impossible d'écrire « %1 » : %2").arg(path, file.errorString());
    }
    return {};
}

}  // namespace ondes::qt
