#include "articles/c_string_builder.h"
#include "support/numero_lanzado.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

cStringBuilder Con(const QString& texto, int chunk = cStringBuilder::kChunkPorDefecto)
{
    cStringBuilder sb;
    sb.ChunkSize(chunk);
    sb.Append(texto);
    return sb;
}

} // namespace

TEST(cStringBuilder, NuevoYCrecimientoPorChunks)
{
    cStringBuilder nuevo;
    EXPECT_EQ(nuevo.Length(), 0);
    EXPECT_EQ(nuevo.Capacity(), 0);
    EXPECT_EQ(nuevo.ChunkSize(), 8192);
    EXPECT_EQ(nuevo.toString(), "");

    cStringBuilder abc = Con("abc");
    EXPECT_EQ(abc.Length(), 3);
    EXPECT_EQ(abc.Capacity(), 8192);

    cStringBuilder largo = Con(QString(8193, u'x'));
    EXPECT_EQ(largo.Capacity(), 2 * 8192);
    EXPECT_EQ(largo.toString(), QString(8193, u'x'));

    cStringBuilder nl;
    nl.AppendNL("x");
    EXPECT_EQ(nl.Length(), 3);
    EXPECT_EQ(nl.toString(), "x\r\n");
}

TEST(cStringBuilder, InsertarConChunkCuatro)
{
    cStringBuilder sb = Con("abcdef", 4);
    EXPECT_EQ(sb.Capacity(), 8);
    struct Paso {
        const char* nombre;
        int indice;
        QString texto;
        QString esperado;
        int capacidad;
    };
    const Paso pasos[] = {
        {"in front", 0, "xy", "xyabcdef", 8},
        {"at the end", 8, "z", "xyabcdefz", 12},
        {"two chunks in one growth", 0, "0123456789", "0123456789xyabcdefz", 20},
        {"in the middle, filling the room", 10, "-", "0123456789-xyabcdefz", 20},
    };
    for (const Paso& p : pasos) {
        sb.Insert(p.indice, p.texto);
        EXPECT_EQ(sb.toString(), p.esperado) << p.nombre;
        EXPECT_EQ(sb.Length(), p.esperado.size()) << p.nombre;
        EXPECT_EQ(sb.Capacity(), p.capacidad) << p.nombre;
    }
    sb.InsertByVal(0, "!");
    EXPECT_EQ(sb.toString(), "!0123456789-xyabcdefz");
}

TEST(cStringBuilder, QuitarYErroresDeIndice)
{
    cStringBuilder sb = Con("abcdef", 4);
    sb.Remove(1, 2);
    EXPECT_EQ(sb.toString(), "adef");
    EXPECT_EQ(sb.Length(), 4);
    EXPECT_EQ(sb.Capacity(), 8);

    struct Caso {
        const char* nombre;
        std::function<void(cStringBuilder&)> accion;
    };
    const Caso casos[] = {
        {"remove past the end", [](cStringBuilder& b) { b.Remove(4, 3); }},
        {"remove at a negative index", [](cStringBuilder& b) { b.Remove(-1, 1); }},
        {"remove a negative length", [](cStringBuilder& b) { b.Remove(1, -1); }},
        {"insert beyond the end", [](cStringBuilder& b) { b.Insert(7, "x"); }},
        {"insert at a negative index", [](cStringBuilder& b) { b.Insert(-1, "x"); }},
    };
    for (const Caso& c : casos) {
        cStringBuilder b = Con("abcdef", 4);
        EXPECT_EQ(NumeroLanzado([&] { c.accion(b); }), 9) << c.nombre;
        EXPECT_EQ(b.toString(), "abcdef") << c.nombre;
        EXPECT_EQ(b.Capacity(), 8) << c.nombre;
    }
}

TEST(cStringBuilder, Buscar)
{
    const cStringBuilder abcabc = Con("abcabc");
    struct Caso {
        const char* nombre;
        QString buscado;
        int desde;
        int modo;
        int esperado;
    };
    const Caso casos[] = {
        {"from the start", "c", 0, 0, 3},
        {"from position 4", "c", 4, 0, 6},
        {"ignoring case", "C", 1, 1, 3},
        {"exact case", "C", 1, 0, 0},
        {"negative start counts from the first", "a", -5, 0, 1},
        {"start past the content", "a", 9, 0, 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(abcabc.Find(c.buscado, c.desde, c.modo), c.esperado) << c.nombre;
    EXPECT_EQ(Con("abc").Find("c", 1, 0), 3);

    // The spare room still holds "defdef" but is never searched.
    cStringBuilder sb = Con("abcdef");
    sb.Remove(0, 3);
    EXPECT_EQ(sb.toString(), "def");
    EXPECT_EQ(sb.Find("efd", 0, 0), 0);
    EXPECT_EQ(sb.Find("ef", 0, 0), 2);
}

TEST(cStringBuilder, HeapMinimizeYTheString)
{
    cStringBuilder sb = Con(QString(16, u'x'), 4);
    sb.Remove(3, 13);
    EXPECT_EQ(sb.Capacity(), 16);
    sb.HeapMinimize();
    EXPECT_EQ(sb.Capacity(), 4);
    EXPECT_EQ(sb.toString(), "xxx");

    cStringBuilder cinco = Con("abcdefgh", 4);
    cinco.Remove(5, 3);
    cinco.HeapMinimize();
    EXPECT_EQ(cinco.Capacity(), 8);
    EXPECT_EQ(cinco.toString(), "abcde");

    cStringBuilder t = Con(QString(16, u'x'), 4);
    t.TheString("abc");
    EXPECT_EQ(t.Capacity(), 16);
    EXPECT_EQ(t.Length(), 3);
    EXPECT_EQ(t.toString(), "abc");
    t.TheString("");
    EXPECT_EQ(t.Length(), 0);
    EXPECT_EQ(t.Capacity(), 0);

    t.Append("abc");
    t.Clear();
    EXPECT_EQ(t.toString(), "");
    EXPECT_EQ(t.Capacity(), 0);
    EXPECT_EQ(t.ChunkSize(), 4);
}

TEST(cStringBuilder, ChunkCeroOMenosCreceLoJusto)
{
    for (int chunk : {0, -8}) {
        cStringBuilder sb = Con("abc", chunk);
        EXPECT_EQ(sb.Capacity(), 3) << chunk;
        sb.Insert(1, "xy");
        EXPECT_EQ(sb.Capacity(), 5) << chunk;
        EXPECT_EQ(sb.toString(), "axybc") << chunk;
        sb.Remove(0, 2);
        sb.HeapMinimize();
        EXPECT_EQ(sb.Capacity(), 3) << chunk;
        EXPECT_EQ(sb.toString(), "ybc") << chunk;
    }
}
