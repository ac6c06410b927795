#pragma once
// cStringBuilder: a growable text buffer. Room is reserved in whole chunks
// and every addition is copied into the spare room in place, so that a long
// text built bit by bit is not copied again at each addition. Sizes,
// positions and counts are in characters (16-bit code units).

#include <QString>

class cStringBuilder {
public:
    static constexpr int kChunkPorDefecto = 8192;

    int Length() const { return largo_; }
    int Capacity() const { return capacidad_; }
    int ChunkSize() const { return chunk_; }
    // Stored as given. A chunk of 0 or less makes every growth reserve
    // exactly the room needed, and HeapMinimize cut the room to the content.
    void ChunkSize(int iChunkSize) { chunk_ = iChunkSize; }

    // A copy of the content.
    QString toString() const;
    // Replaces the whole content; an empty text empties the buffer as Clear.
    void TheString(const QString& sThis);
    // The empty text with no room; the chunk size stays.
    void Clear();

    void AppendNL(const QString& sThis);
    void Append(const QString& sThis);
    void AppendByVal(QString sThis) { Append(sThis); }
    // Puts sThis in front of the character at 0-based iIndex (Length appends).
    // Error 9 when iIndex lies outside 0..Length; nothing changes then.
    void Insert(int iIndex, const QString& sThis);
    void InsertByVal(int iIndex, QString sThis) { Insert(iIndex, sThis); }
    // Removes lLen characters from 0-based iIndex. Error 9 when the stretch
    // does not lie within the content; nothing changes then. The room stays.
    void Remove(int iIndex, int lLen);
    // 1-based position of the first occurrence of sToFind wholly inside the
    // content at or after lStartIndex (0 or less: from the start); 0 when
    // none. compare 0 compares exactly, 1 ignoring case.
    int Find(const QString& sToFind, int lStartIndex = 0, int compare = 0) const;
    // Gives back spare room beyond one chunk.
    void HeapMinimize();

private:
    // Makes room for `necesario` characters, in whole chunks.
    void Crece(qint64 necesario);
    void Recorta(int capacidad);

    QString buffer_;  // capacidad_ characters; only the first largo_ are content
    int largo_ = 0;
    int capacidad_ = 0;
    int chunk_ = kChunkPorDefecto;
};
