// Item model of the toolbar: the item table, the standard item sets, the
// by-tag operations, clicks, hover, keys and the update lock.
#include "controls/utildex.h"

#include "controls/propiedadesguardadas.h"

#include <QKeyEvent>
#include <stdexcept>

namespace {

// The form in which tags are compared. Stored tags are only upper-cased in comparisons, so they
// have to be stored already trimmed, as AddItem does.
QString Clave(const QString& tag) { return tag.trimmed().toUpper(); }

struct FilaEstandar {
    const char* tag;
    const char* caption;
    const char* toolTip;
};

// The standard items, in slot order; slot i shows standard picture i.
const FilaEstandar kEstandar[19] = {
    {"NUEVO", "Nuevo", "Crear nuevo"},
    {"BORRAR", "Borrar", "Borrar actual"},
    {"REPORTE", "Reporte", "Abrir reportes / impresiones"},
    {"CONSULTAR", "Consultar", "Consultar"},
    {"PLANILLA", "Planilla", "Abrir planilla"},
    {"CANCELAR", "Cancelar", "Cancelar edicion en curso"},
    {"GRABAR", "Grabar", "Grabar cambios"},
    {"CERRAR", "Cerrar", "Cerrar formulario"},
    {"CLIENTE", "Cliente", "Seleccionar cliente"},
    {"PEDIDO", "Pedido", "Facturar desde pedido"},
    {"REMITO", "Remito", "Facturar desde remito"},
    {"CAJERO", "Caja", "Opciones de caja"},
    {"UNIDADNEGOCIO", "Unidad de Negocio", "Unidad de negocio"},
    {"IMPORTAR", "Importar", "Importar datos"},
    {"PROCESARIA", "Procesar con I.A.", "Procesar con inteligencia artificial"},
    {"PANTALLA", "Pantalla", "Enviar a pantalla"},
    {"IMPRESORA", "Impresora", "Imprimir"},
    {"COMPARTIR", "Compartir", "Compartir"},
    {"AJUSTES", "Ajustes", "Ajustes"},
};

// A report item sits in a slot that does not match its standard number, so the row carries in
// estandar the kEstandar index whose picture it shows: PANTALLA is in slot 0 but uses picture 15.
struct FilaReporte {
    int estandar;
    FilaEstandar fila;
};

// The first numbers are positions in kEstandar; reordering that table means changing them here and
// in StdButtonIndex.
const FilaReporte kReportes[5] = {
    {15, {"PANTALLA", "Pantalla", "Enviar a pantalla"}},
    {16, {"IMPRESORA", "Impresora", "Imprimir"}},
    {3, {"CONSULTAR", "Consultar", "Consultar"}},
    {17, {"COMPARTIR", "Compartir", "Compartir"}},
    {7, {"CERRAR", "Cerrar", "Cerrar formulario"}},
};

// StdButtonIndex knows none of these tags, so ApplyStdPicture gives these items no picture.
const FilaEstandar kMuestra[6] = {
    {"FILES", "Files", "Explorador"},
    {"SEARCH", "Search", "Busqueda"},
    {"GIT", "Source", "Control de codigo"},
    {"RUN", "Run", "Run y debug"},
    {"EXT", "Ext", "Extensiones"},
    {"AI", "AI", "Asistente"},
};

// Stored-state names of the standard buttons with their tags.
struct BotonGuardado {
    // The reading and writing names differ only in the case of "Consultar", and
    // PropiedadesGuardadas ignores case, so both reach the same entry.
    const char* lectura;
    const char* escritura;
    const char* tag;
};

// The names are keys of settings already saved, so renaming one would cut it off from its stored
// value. CAJA, CAMBIAR, CHANGE and CAUS have no item in the standard set; unless one was added,
// their state reads as false and setting it does nothing.
const BotonGuardado kBotones[23] = {
    {"Nuevo", "Nuevo", "NUEVO"},
    {"Borrar", "Borrar", "BORRAR"},
    {"Reporte", "Reporte", "REPORTE"},
    {"Consultar", "consultar", "CONSULTAR"},
    {"Planilla", "Planilla", "PLANILLA"},
    {"Cancelar", "Cancelar", "CANCELAR"},
    {"Grabar", "Grabar", "GRABAR"},
    {"Cerrar", "Cerrar", "CERRAR"},
    {"Cliente", "Cliente", "CLIENTE"},
    {"Pedido", "Pedido", "PEDIDO"},
    {"Remito", "Remito", "REMITO"},
    {"Cajero", "Cajero", "CAJERO"},
    {"Caja", "Caja", "CAJA"},
    {"UnidadNegocio", "UnidadNegocio", "UNIDADNEGOCIO"},
    {"Importar", "Importar", "IMPORTAR"},
    {"ProcesarIA", "ProcesarIA", "PROCESARIA"},
    {"Pantalla", "Pantalla", "PANTALLA"},
    {"Impresora", "Impresora", "IMPRESORA"},
    {"Compartir", "Compartir", "COMPARTIR"},
    {"Ajustes", "Ajustes", "AJUSTES"},
    {"Cambiar", "Cambiar", "CAMBIAR"},
    {"Change", "Change", "CHANGE"},
    {"Caus", "Caus", "CAUS"},
};

}  // namespace

UtilDex::UtilDex(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UtilDex1"));
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Slots 0 to 18 must exist before the loop below draws the 19 standard pictures into them.
    EnsureCapacity(18);
    LoadItemControls(capacity_);
    for (int k = 0; k < 19; ++k)
        vistas_[k].dibujo = DibujoEstandar(k);
    CacheStdPictures();
    ApplyCaptionFont();
    Relayout();
}

UtilDex::~UtilDex() = default;

// ---------------------------------------------------------------- item table

void UtilDex::EnsureCapacity(int index)
{
    // Makes slot index usable. capacity_ is the highest valid slot and not a count, so both tables
    // hold capacity_ + 1 entries.
    if (index < 0)
        return;
    if (capacity_ <= 0) {
        // The first allocation has room for at least the 19 standard items.
        const int nuevo = std::max(18, index);
        items_.assign(nuevo + 1, Item{});
        vistas_.resize(nuevo + 1);
        capacity_ = nuevo;
        LoadItemControls(capacity_);
        for (int s = 0; s <= capacity_; ++s)
            ResetItem(s);
        return;
    }
    if (index <= capacity_)
        return;
    // Each step goes to twice the size plus one: from 18, index 19 gives 37 and index 40 gives 75.
    // Starting at 18 the largest size is 19455, because the next one, 38911, is refused.
    int nuevo = capacity_;
    while (nuevo < index) {
        // Slot numbers are 16-bit: growth past 32767 is refused before
        // anything changes.
        if (2 * nuevo + 1 > 32767)
            throw std::overflow_error("Overflow");
        nuevo = 2 * nuevo + 1;
    }
    const int anterior = capacity_;
    // Growing can move the items in memory, so a reference to an Item has to be taken after this
    // call, as AppendDefaultItem and AddItem do.
    items_.resize(nuevo + 1);
    vistas_.resize(nuevo + 1);
    capacity_ = nuevo;
    LoadItemControls(capacity_);
    // Only the new slots are reset; the existing items keep their contents.
    for (int s = anterior + 1; s <= capacity_; ++s)
        ResetItem(s);
}

void UtilDex::ResetItem(int index)
{
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return;
    // Only the item goes back to its defaults. The face in vistas_ keeps its text and picture,
    // which AppendDefaultItem depends on.
    items_[index] = Item{};
}

// Gives the slot of the first item with this tag, or -1. A blank tag finds nothing, and slots from
// itemCount_ on are not searched. The by-tag methods turn the -1 into a false answer or into no
// action.
int UtilDex::FindItem(const QString& tag) const
{
    const QString buscado = Clave(tag);
    if (buscado.isEmpty())
        return -1;
    for (int i = 0; i < itemCount_; ++i)
        if (items_[i].Tag.toUpper() == buscado)
            return i;
    return -1;
}

// IMPRESORA and COMPARTIR keep their check state in members of the control and the other items in
// their own slot. That state therefore outlives ClearItems and a change of item set, and both tags
// must be singled out wherever it is read or written.
bool UtilDex::IndexCheckable(int i) const
{
    if (i < 0 || i >= itemCount_)
        return false;
    const QString t = items_[i].Tag.toUpper();
    if (t == QLatin1String("IMPRESORA"))
        return impresoraCheckable_;
    if (t == QLatin1String("COMPARTIR"))
        return compartirCheckable_;
    return items_[i].Checkable;
}

bool UtilDex::IndexChecked(int i) const
{
    if (i < 0 || i >= itemCount_)
        return false;
    const QString t = items_[i].Tag.toUpper();
    if (t == QLatin1String("IMPRESORA"))
        return impresoraChecked_;
    if (t == QLatin1String("COMPARTIR"))
        return compartirChecked_;
    return items_[i].Checked;
}

// Writes to the same place IndexChecked reads from. It neither tests whether the item can be
// checked nor repaints; the callers do both.
void UtilDex::SetIndexChecked(int i, bool value)
{
    if (i < 0 || i >= itemCount_)
        return;
    const QString t = items_[i].Tag.toUpper();
    if (t == QLatin1String("IMPRESORA"))
        impresoraChecked_ = value;
    else if (t == QLatin1String("COMPARTIR"))
        compartirChecked_ = value;
    else
        items_[i].Checked = value;
}

// Exact standard tags go first, then the other names that share a picture: CAJA is 11 like CAJERO,
// and CAMBIAR is 12 like UNIDADNEGOCIO. The result is a kEstandar position, or -1.
int UtilDex::StdButtonIndex(const QString& tag)
{
    const QString t = Clave(tag);
    for (int i = 0; i < 19; ++i)
        if (t == QLatin1String(kEstandar[i].tag))
            return i;
    if (t == QLatin1String("CAJA"))
        return 11;
    if (t == QLatin1String("UNIDAD DE NEGOCIO") || t == QLatin1String("CAMBIAR")
        || t == QLatin1String("CHANGE"))
        return 12;
    if (t == QLatin1String("PROCESAR IA") || t == QLatin1String("PROCESAR CON IA")
        || t == QLatin1String("PROCESAR CON I.A."))
        return 14;
    return -1;
}

void UtilDex::ApplyStdPicture(int index, const QString& tag)
{
    const int k = StdButtonIndex(tag);
    // With an unknown tag the slot keeps the picture it had.
    if (index < 0 || index > capacity_ || k < 0)
        return;
    if (!stdPicturesCached_)
        CacheStdPictures();
    vistas_[index].dibujo = stdPictures_[k];
}

// Seven of the standard items start visible; the others stay hidden until SetItemVisible or a
// stored setting shows them.
bool UtilDex::IsDefaultVisibleTag(const QString& tag)
{
    static const QStringList visibles = {"NUEVO", "BORRAR", "REPORTE", "CONSULTAR",
                                         "CANCELAR", "GRABAR", "CERRAR"};
    return visibles.contains(Clave(tag));
}

// ---------------------------------------------------------------- item sets

void UtilDex::AppendDefaultItem(const QString& tag, const QString& caption, const QString& tooltip)
{
    // itemCount_ is the next free slot, so that is the index that must exist before it is filled.
    EnsureCapacity(itemCount_);
    const int i = itemCount_++;
    // A text left on the slot's face wins over the given caption, so it must be read before the
    // face receives the standard caption below.
    const QString textoEtiqueta = vistas_[i].textoEtiqueta.trimmed();
    Item& it = items_[i];
    it.Tag = tag;
    it.Caption = textoEtiqueta.isEmpty() ? caption : textoEtiqueta;
    it.ToolTip = tooltip;
    it.Visible = IsDefaultVisibleTag(tag);
    it.Enabled = true;
    it.Badge = 0;
    vistas_[i].textoEtiqueta = caption;
    // Slot i is standard button i: its face shows that picture again, even
    // after an icon or another item set took the slot.
    if (!stdPicturesCached_)
        CacheStdPictures();
    if (i <= 18)
        vistas_[i].dibujo = stdPictures_[i];
}

void UtilDex::LoadDefaultItems()
{
    // Emptying the table first makes the items start at slot 0, which is what matches slot i with
    // standard picture i.
    ClearItems();
    for (const FilaEstandar& f : kEstandar)
        AppendDefaultItem(QString::fromUtf8(f.tag), QString::fromUtf8(f.caption),
                          QString::fromUtf8(f.toolTip));
    activeIndex_ = -1;
    Relayout();
}

void UtilDex::LoadDefaultItemsReportes()
{
    if (!stdPicturesCached_)
        CacheStdPictures();
    // The reset covers the whole table and not just five slots, so nothing of a longer set stays
    // behind. The five items are written straight into their slots, without FindItem or AddItem.
    for (int s = 0; s <= capacity_; ++s) {
        ResetItem(s);
        if (s < 5) {
            const FilaReporte& r = kReportes[s];
            Item& it = items_[s];
            it.Tag = QString::fromUtf8(r.fila.tag);
            it.Caption = QString::fromUtf8(r.fila.caption);
            it.ToolTip = QString::fromUtf8(r.fila.toolTip);
            it.Visible = true;
            it.Enabled = true;
            it.Badge = 0;
            // The face's tag text is left alone: it names the standard
            // item's caption, which a later standard set takes from it.
            vistas_[s].dibujo = stdPictures_[r.estandar];
        }
    }
    itemCount_ = 5;
    // The old indexes would now point at different items, so neither an active nor a hovered one
    // is kept.
    activeIndex_ = -1;
    hoverIndex_ = -1;
    Relayout();
}

void UtilDex::LoadVSCodeSample()
{
    ClearItems();
    // Going through AddItem makes each item visible, unlike the standard set, where the tag
    // decides.
    for (const FilaEstandar& f : kMuestra)
        AddItem(QString::fromUtf8(f.tag), QString::fromUtf8(f.caption), QString::fromUtf8(f.toolTip));
}

void UtilDex::ClearItems()
{
    // The slots are emptied but not released: capacity_ stays, and later items reuse them.
    for (int s = 0; s <= capacity_; ++s)
        ResetItem(s);
    itemCount_ = 0;
    activeIndex_ = -1;
    hoverIndex_ = -1;
    Relayout();
}

// ---------------------------------------------------------------- by tag

bool UtilDex::AddItem(const QString& BTag, const QString& BCaption, const QString& BToolTip,
                      bool bCheckable)
{
    // A blank tag is refused because FindItem could never reach the item again.
    if (BTag.trimmed().isEmpty())
        return false;
    // A tag already in the table is updated in place, so adding it twice does not make two
    // buttons.
    int i = FindItem(BTag);
    bool nuevo = false;
    if (i == -1) {
        EnsureCapacity(itemCount_);
        i = itemCount_++;
        nuevo = true;
    }
    Item& it = items_[i];
    it.Tag = BTag.trimmed();
    ApplyStdPicture(i, it.Tag);
    it.Caption = BCaption;
    // A blank tooltip falls back to the caption.
    it.ToolTip = BToolTip.trimmed().isEmpty() ? BCaption : BToolTip;
    it.Visible = true;
    // An item added again becomes visible but keeps its enabled state, so one that was disabled
    // stays disabled. Its badge is not touched either.
    if (nuevo)
        it.Enabled = true;
    BuscaIconos(i, ResolveIconFolder());
    Relayout();
    // This looks the item up by tag, so it can only run once the tag is stored. Adding an item
    // again with bCheckable false also drops its check mark.
    SetItemCheckable(it.Tag, bCheckable);
    return true;
}

bool UtilDex::SetItemIcon(const QString&, const QString&)
{
    // Item icons come only from the icon folder.
    return false;
}

void UtilDex::SetItemBadge(const QString& BTag, qint32 nCount)
{
    const int i = FindItem(BTag);
    if (i < 0)
        return;
    // A negative count is stored as 0.
    items_[i].Badge = nCount < 0 ? 0 : nCount;
    // The badge's text and colour are part of the item's look: repaint it
    // before placing it, or the old count would stay on screen.
    PaintItem(i);
    PlaceItem(i);
}

void UtilDex::SetItemAttention(const QString& BTag, bool bAttention, Color nColor)
{
    const int i = FindItem(BTag);
    if (i < 0)
        return;
    items_[i].Attention = bAttention;
    // A colour of -1 means keep the one already set, so the attention mark can be switched without
    // repeating its colour.
    if (nColor != -1)
        items_[i].AttentionColor = nColor;
    PaintItem(i);
    PlaceItem(i);
}

bool UtilDex::ItemAttention(const QString& BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && items_[i].Attention;
}

void UtilDex::SetItemAviso(const QString& BTag, bool bAviso, Color nColor)
{
    SetItemAttention(BTag, bAviso, nColor);
}

bool UtilDex::ItemAviso(const QString& BTag) const { return ItemAttention(BTag); }

void UtilDex::SetItemVisible(const QString& BTag, bool bVisible)
{
    const int i = FindItem(BTag);
    // Setting the state it already has returns here and spares a layout of the whole bar.
    if (i < 0 || items_[i].Visible == bVisible)
        return;
    items_[i].Visible = bVisible;
    // A hidden item cannot remain the active one, and showing it again does not make it active.
    if (!bVisible && activeIndex_ == i)
        activeIndex_ = -1;
    Relayout();
}

bool UtilDex::ItemVisible(const QString& BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && items_[i].Visible;
}

void UtilDex::SetItemEnabled(const QString& BTag, bool bEnabled)
{
    const int i = FindItem(BTag);
    if (i < 0 || items_[i].Enabled == bEnabled)
        return;
    items_[i].Enabled = bEnabled;
    // A disabled item can be neither active nor under the pointer. Its space does not change, so
    // repainting this one item is enough, where SetItemVisible needs a full layout.
    if (!bEnabled) {
        if (activeIndex_ == i)
            activeIndex_ = -1;
        if (hoverIndex_ == i)
            hoverIndex_ = -1;
    }
    RefreshItem(i);
}

bool UtilDex::ItemEnabled(const QString& BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && items_[i].Enabled;
}

// Marks the item without emitting click. A missing, hidden or disabled item leaves the previous
// one active.
void UtilDex::SetActive(const QString& BTag)
{
    const int i = FindItem(BTag);
    if (i < 0 || !items_[i].Visible || !items_[i].Enabled)
        return;
    activeIndex_ = i;
    Relayout();
}

// Taking the ability away also clears the mark, so an item made checkable again starts unchecked.
// The two special tags are split here as in IndexCheckable.
void UtilDex::SetItemCheckable(const QString& BTag, bool bCheckable)
{
    const int i = FindItem(BTag);
    if (i < 0)
        return;
    const QString t = items_[i].Tag.toUpper();
    if (t == QLatin1String("IMPRESORA")) {
        impresoraCheckable_ = bCheckable;
        if (!bCheckable)
            impresoraChecked_ = false;
    } else if (t == QLatin1String("COMPARTIR")) {
        compartirCheckable_ = bCheckable;
        if (!bCheckable)
            compartirChecked_ = false;
    } else {
        items_[i].Checkable = bCheckable;
        if (!bCheckable)
            items_[i].Checked = false;
    }
    RefreshItem(i);
}

bool UtilDex::ItemCheckable(const QString& BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && IndexCheckable(i);
}

// Ignored for an item that is not checkable. CheckClick is not emitted from here, only from
// ClickItem, so a host can set marks without hearing its own change.
void UtilDex::SetItemChecked(const QString& BTag, bool bChecked)
{
    const int i = FindItem(BTag);
    if (i < 0 || !IndexCheckable(i))
        return;
    SetIndexChecked(i, bChecked);
    RefreshItem(i);
}

bool UtilDex::ItemChecked(const QString& BTag) const
{
    const int i = FindItem(BTag);
    return i >= 0 && IndexChecked(i);
}

// The layout goes last, once the font and the icons have been renewed.
void UtilDex::ActualizarBotones()
{
    ApplyCaptionFont();
    RefreshIcons();
    Relayout();
}

bool UtilDex::ItemUsable(const QString& tag) const
{
    const int i = FindItem(tag);
    return i >= 0 && items_[i].Visible && items_[i].Enabled;
}

// ---------------------------------------------------------------- mouse

void UtilDex::SetHoverIndex(int i)
{
    // A disabled control or an index outside the items counts as no hover, which is -1.
    if (!controlEnabled_ || i < -1 || i >= itemCount_)
        i = -1;
    if (i == hoverIndex_)
        return;
    const int anterior = hoverIndex_;
    // The new index is stored before the repaints, so the item left behind is no longer the
    // hovered one when it is drawn. Either index may be -1, which RefreshItem ignores.
    hoverIndex_ = i;
    RefreshItem(anterior);
    RefreshItem(i);
}

// A click on a checkable item first flips its mark and emits CheckClick with the new state; click
// follows with the caption, after the item has become active and been repainted. Hidden or
// disabled items do nothing.
void UtilDex::ClickItem(int i)
{
    if (!controlEnabled_ || i < 0 || i >= itemCount_ || !items_[i].Visible || !items_[i].Enabled)
        return;
    if (IndexCheckable(i)) {
        const bool nuevo = !IndexChecked(i);
        SetIndexChecked(i, nuevo);
        emit CheckClick(items_[i].Caption, nuevo);
    }
    // A copy is sent, so the text does not depend on the item table while the handler runs.
    const QString texto = items_[i].Caption;
    const int anterior = activeIndex_;
    activeIndex_ = i;
    // Clicking the item that is already active repaints it only once.
    if (anterior != i)
        RefreshItem(anterior);
    RefreshItem(i);
    try {
        emit click(texto);
    } catch (...) {
        // The host's own failure while handling the command is not ours to report.
    }
}

// Indexes out of range, -1 included, and hidden items are passed over, so callers may hand in an
// old active or hover index unchecked.
void UtilDex::RefreshItem(int i)
{
    if (i < 0 || i >= itemCount_ || !items_[i].Visible)
        return;
    PaintItem(i);
    PlaceItem(i);
}

// ---------------------------------------------------------------- keys

int UtilDex::CodigoTeclaVB(int teclaQt)
{
    // Function keys run on from 112: F5 is 112 + 4 = 116.
    if (teclaQt >= Qt::Key_F1 && teclaQt <= Qt::Key_F24)
        return 112 + (teclaQt - Qt::Key_F1);
    // For letters and digits both sides use the same codes, so "A" is 65 in each.
    if ((teclaQt >= Qt::Key_A && teclaQt <= Qt::Key_Z) || (teclaQt >= Qt::Key_0 && teclaQt <= Qt::Key_9))
        return teclaQt;
    switch (teclaQt) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // 0 stands for a key without a counterpart, and KeyAnalisis ignores it.
    default: return 0;
    }
}

// Turns a key into a click on its standard button: Escape cancels, F2 to F6 are GRABAR, NUEVO,
// REPORTE, CONSULTAR and PLANILLA, and F10 is BORRAR. The signal carries the tag, "NUEVO", where a
// mouse click sends the caption, "Nuevo". The active item and the check marks do not change.
void UtilDex::KeyAnalisis(int KeyCode)
{
    QString tag;
    switch (KeyCode) {
    case 27: tag = QStringLiteral("CANCELAR"); break;
    case 113: tag = QStringLiteral("GRABAR"); break;
    case 114: tag = QStringLiteral("NUEVO"); break;
    case 115: tag = QStringLiteral("REPORTE"); break;
    case 116: tag = QStringLiteral("CONSULTAR"); break;
    case 117: tag = QStringLiteral("PLANILLA"); break;
    case 121: tag = QStringLiteral("BORRAR"); break;
    default: return;
    }
    // Escape has a second choice: if CANCELAR is hidden, disabled or absent, it sends CERRAR,
    // provided that one is usable. The other keys have no substitute.
    if (tag == QLatin1String("CANCELAR")) {
        if (!ItemUsable(tag))
            tag = ItemUsable(QStringLiteral("CERRAR")) ? QStringLiteral("CERRAR") : QString();
    } else if (!ItemUsable(tag)) {
        tag.clear();
    }
    if (tag.isEmpty())
        return;
    try {
        emit click(tag);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- update lock

void UtilDex::BeginUpdate() { ++updateLockDepth_; }

// Locks nest: after two BeginUpdate calls the first EndUpdate only lowers the depth to 1, and the
// second runs a waiting layout, once. A surplus call does not take the depth below 0.
void UtilDex::EndUpdate()
{
    if (updateLockDepth_ > 0)
        --updateLockDepth_;
    if (updateLockDepth_ == 0 && relayoutPending_) {
        // The mark is cleared before the layout, so a request raised during it is not wiped out.
        relayoutPending_ = false;
        Relayout();
    }
}

// ---------------------------------------------------------------- standard buttons

void UtilDex::EnsureDefaultItems()
{
    // Only an empty table is filled; items the host has already loaded are not replaced.
    if (itemCount_ <= 0)
        LoadDefaultItems();
}

// Even reading can load the standard items, so the answer for an empty bar is the standard state.
// A tag without an item reads as false.
bool UtilDex::StdEnabledGet(const QString& tag)
{
    EnsureDefaultItems();
    return ItemEnabled(tag);
}

bool UtilDex::StdVisibleGet(const QString& tag)
{
    EnsureDefaultItems();
    return ItemVisible(tag);
}

// The notice goes out on every call, even when the value was already set or no item has the tag.
void UtilDex::StdEnabledLet(const QString& tag, bool value, const QString& propiedad)
{
    EnsureDefaultItems();
    SetItemEnabled(tag, value);
    emit PropertyChanged(propiedad);
}

void UtilDex::StdVisibleLet(const QString& tag, bool value, const QString& propiedad)
{
    EnsureDefaultItems();
    SetItemVisible(tag, value);
    emit PropertyChanged(propiedad);
}

// Each button's current state serves as the default, so a setting absent from PropBag leaves that
// button as it is.
void UtilDex::ReadStdButtons(const PropiedadesGuardadas& PropBag)
{
    EnsureDefaultItems();
    for (const BotonGuardado& b : kBotones) {
        const QString tag = QString::fromUtf8(b.tag);
        const QString nombre = QString::fromUtf8(b.lectura);
        SetItemEnabled(tag, PropBag.ReadProperty(nombre + QLatin1String("Enabled"), ItemEnabled(tag)).toBool());
        SetItemVisible(tag, PropBag.ReadProperty(nombre + QLatin1String("Visible"), ItemVisible(tag)).toBool());
    }
}

// No default is passed, so both states of all 23 buttons are stored, false ones too, making 46
// entries. A tag without an item is written as false.
void UtilDex::WriteStdButtons(PropiedadesGuardadas& PropBag)
{
    for (const BotonGuardado& b : kBotones) {
        const QString tag = QString::fromUtf8(b.tag);
        const QString nombre = QString::fromUtf8(b.escritura);
        PropBag.WriteProperty(nombre + QLatin1String("Enabled"), ItemEnabled(tag));
        PropBag.WriteProperty(nombre + QLatin1String("Visible"), ItemVisible(tag));
    }
}
