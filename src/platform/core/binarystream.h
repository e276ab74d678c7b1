#pragma once

#include <QByteArray>

#include <cstdint>

// Little-endian records of the data files. The reader never trusts a length or count: every get
// fails, consuming nothing, when the bytes are not there.
class BinaryReader
{
public:
    explicit BinaryReader(const QByteArray &data) : m_data(data) {}

    bool getUInt8(uint8_t &value);
    bool getInt32(int32_t &value);
    bool getUInt32(uint32_t &value);
    bool getDouble(double &value);
    bool getBytes(QByteArray &value, qsizetype size);
    // A length byte followed by a field of `capacity` bytes. A length above the field takes the
    // whole field and marks the data damaged: the fixed size still finds the next field.
    bool getShortString(QByteArray &value, int capacity);

    qsizetype remaining() const { return m_data.size() - m_pos; }
    // Whether a field was read that the writer cannot have written.
    bool damaged() const { return m_damaged; }

private:
    const QByteArray &m_data;
    qsizetype m_pos = 0;
    bool m_damaged = false;
};

class BinaryWriter
{
public:
    void putUInt8(uint8_t value) { m_data.append(char(value)); }
    void putInt32(int32_t value) { putUInt32(uint32_t(value)); }
    void putUInt32(uint32_t value);
    void putDouble(double value);
    void putBytes(const QByteArray &bytes) { m_data.append(bytes); }
    // A length byte and the text cut to `capacity` bytes, zero-padded to `capacity`.
    void putShortString(const QByteArray &text, int capacity);

    const QByteArray &data() const { return m_data; }
    void reserve(qsizetype size) { m_data.reserve(size); }

private:
    QByteArray m_data;
};
