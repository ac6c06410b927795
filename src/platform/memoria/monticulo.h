#pragma once
// How the program's memory is set up for start-up. Each fresh page of memory
// the program touches costs a page fault, and on the virtual machines the
// program often runs on a fault costs some ten microseconds: a few thousand
// of them were a good part of the load guide's start-up. Memory the program
// will fill anyway is therefore taken in large steps and backed by the
// system's huge pages (2 MB per fault) where it offers them on request.
// Without glibc on Linux these do nothing.

class QWidget;

namespace memoria {

// The largest block glibc's heap takes by itself: it raises its threshold
// for giving blocks their own mapping up to this as large blocks are freed.
inline constexpr int kBloqueGrande = 32 * 1024 * 1024;

// At the start of main, before any other thread: heap settings and the main
// heap's next few megabytes.
void PreparaMonticuloPrincipal();

// In a thread about to allocate megabytes (the database's schema): its own
// malloc arena likewise. After PreparaMonticuloPrincipal.
void PreparaArenaDelHilo();

// Qt's shared cache of painted images, in KB. The style keeps there what it
// paints by size (each section of a list's header at its width), and a list
// whose columns take their widths from what it shows paints new sizes each
// time: under Qt's own bound (10 MB) the memory grew with every list shown
// until that filled. The pictures the windows paint again and again fit
// well under this bound. Qt (6.4) keeps the name of every picture the cache
// has held, also once it drops the picture or is cleared, and the style's
// names carry the widget's palette: a palette changed again and again on a
// widget the style paints so (a list's header, scroll bars) leaves names
// for good, so colours are changed where nothing is kept of them.
inline constexpr int kCacheDibujosKb = 1024;

// Once the application is made: Qt's image cache bounded by kCacheDibujosKb.
void AcotaCacheDeDibujos();

// For a shown window before its first paint: the image it is painted into
// (on X, memory shared with the display, as large as the window) is made
// now at the window's size and its pages taken in one call, instead of one
// fault per page while the whole window is painted.
void PreparaPrimeraPintura(QWidget& ventana);

} // namespace memoria
