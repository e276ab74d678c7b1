/*
 * Reads and writes fixed-layout records, giving the same bytes whatever the machine's own byte
 * order. Each read checks the bytes left before it moves the position, so a failed one leaves the
 * place where it was. The reader only refers to the caller's byte array, which must outlive it.
 */
#include "platform/core/binarystream.h"

#include <QtEndian>

#include <cstring>

bool BinaryReader::getUInt8(uint8_t &value)
{
    if (remaining() < 1)
        return false;
    value = uint8_t(m_data.at(m_pos++));
    return true;
}

bool BinaryReader::getInt32(int32_t &value)
{
    uint32_t raw = 0;
    if (!getUInt32(raw))
        return false;
    // The same 32 bits taken as signed: FF FF FF FF gives -1.
    value = int32_t(raw);
    return true;
}

bool BinaryReader::getUInt32(uint32_t &value)
{
    if (remaining() < 4)
        return false;
    value = qFromLittleEndian<quint32>(m_data.constData() + m_pos);
    m_pos += 4;
    return true;
}

bool BinaryReader::getDouble(double &value)
{
    if (remaining() < 8)
        return false;
    const quint64 bits = qFromLittleEndian<quint64>(m_data.constData() + m_pos);
    std::memcpy(&value, &bits, sizeof value);
    m_pos += 8;
    return true;
}

bool BinaryReader::getBytes(QByteArray &value, qsizetype size)
{
    // A negative size would pass the second test, so it needs its own.
    if (size < 0 || remaining() < size)
        return false;
    value = m_data.mid(m_pos, size);
    m_pos += size;
    return true;
}

bool BinaryReader::getShortString(QByteArray &value, int capacity)
{
    if (remaining() < 1 + capacity)
        return false;
    int length = uint8_t(m_data.at(m_pos));
    // With a capacity of 20, a length byte of 25 yields 20 bytes, and the position moves by 21 as
    // usual.
    if (length > capacity) {
        length = capacity;
        m_damaged = true;
    }
    value = m_data.mid(m_pos + 1, length);
    m_pos += 1 + capacity;
    return true;
}

void BinaryWriter::putUInt32(uint32_t value)
{
    char bytes[4];
    qToLittleEndian<quint32>(value, bytes);
    m_data.append(bytes, 4);
}

void BinaryWriter::putDouble(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian<quint64>(bits, bytes);
    m_data.append(bytes, 8);
}

void BinaryWriter::putShortString(const QByteArray &text, int capacity)
{
    const QByteArray cut = text.left(capacity);
    // The length has one byte, so `capacity` must not exceed 255.
    putUInt8(uint8_t(cut.size()));
    m_data.append(cut);
    m_data.append(capacity - cut.size(), '\0');
}
