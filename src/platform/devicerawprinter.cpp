#include "platform/devicerawprinter.h"

#include <QFileInfo>

DeviceRawPrinter::DeviceRawPrinter(const QString& defaultDevice)
    : m_default(defaultDevice) {}

DeviceRawPrinter::~DeviceRawPrinter() {
    closeDocument();
}

void DeviceRawPrinter::openDocument(const QString&) {
    if (m_open)
        return;
    m_open = true;
    const QString path = m_selected.isEmpty() ? m_default : m_selected;
    if (path.isEmpty())
        return;
    m_target.setFileName(path);
    // Unbuffered, so a device that refuses a write is noticed at that write; only a file has an
    // end to append at.
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        mode |= QIODevice::Append;
    if (!m_target.open(mode))
        m_target.setFileName(QString());
}

void DeviceRawPrinter::send(const QByteArray& bytes) {
    if (!m_target.isOpen() || bytes.isEmpty())
        return;
    if (m_target.write(bytes) != bytes.size())
        m_target.close();
}

void DeviceRawPrinter::closeDocument() {
    if (m_target.isOpen())
        m_target.close();
    m_open = false;
}
