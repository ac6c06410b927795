#pragma once
// ADO's enumerations and error numbers, with ADO's own values, so that the
// data layer keeps the numbers it compares and passes.

namespace ado {

enum CursorTypeEnum : long {
    adOpenUnspecified = -1,
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3,
};

enum LockTypeEnum : long {
    adLockUnspecified = -1,
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4,
};

enum CursorLocationEnum : long {
    adUseServer = 2,
    adUseClient = 3,
};

enum ObjectStateEnum : long {
    adStateClosed = 0,
    adStateOpen = 1,
};

enum EditModeEnum : long {
    adEditNone = 0,
    adEditInProgress = 1,
    adEditAdd = 2,
};

enum PositionEnum : long {
    adPosUnknown = -1,
    adPosBOF = -2,
    adPosEOF = -3,
};

enum SchemaEnum : long {
    adSchemaColumns = 4,
    adSchemaTables = 20,
};

enum DataTypeEnum : long {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBSTR = 8,
    adBoolean = 11,
    adTinyInt = 16,
    adBigInt = 20,
    adBinary = 128,
    adChar = 129,
    adNumeric = 131,
    adDBTimeStamp = 135,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adVarBinary = 204,
    adLongVarBinary = 205,
};

enum IsolationLevelEnum : long {
    adXactUnspecified = -1,
    adXactReadUncommitted = 256,
    adXactReadCommitted = 4096,
    adXactSerializable = 1048576,
};

// Error numbers raised as vb::ErrorVB.
namespace errores {
inline constexpr long ArgumentoInvalido = 3001;       // wrong type, out of range or in conflict
inline constexpr long SinRegistroActual = 3021;       // BOF or EOF, or the record was deleted
inline constexpr long NoPermitidoEnContexto = 3219;   // e.g. closing with an edit pending
inline constexpr long NoSoportado = 3251;             // e.g. updating a read-only recordset
inline constexpr long ElementoNoEncontrado = 3265;    // no field of that name or ordinal
inline constexpr long ObjetoCerrado = 3704;           // operation on a closed object
inline constexpr long ObjetoAbierto = 3705;           // operation on an open object
inline constexpr long ConexionNoUtilizable = 3709;    // closed or invalid connection
inline constexpr long E_FAIL = -2147467259;           // 0x80004005: provider failure, lost connection
inline constexpr long ErrorEnComando = -2147217900;   // 0x80040E14: the statement failed
inline constexpr long ViolacionIntegridad = -2147217873;  // 0x80040E2F: key, foreign key, NULL
inline constexpr long TablaNoExiste = -2147217865;    // 0x80040E37
inline constexpr long DatosTruncados = -2147217833;   // 0x80040E57: text longer than its column
inline constexpr long TiempoAgotado = -2147217871;    // 0x80040E31: time-out, lock wait
inline constexpr long FilaNoEncontrada = -2147217864; // 0x80040E38: the row to update is gone
inline constexpr long SinTransaccion = -2147168242;   // 0x8004D00E: commit or rollback without a transaction
}

// SQL Server's native error numbers that the data layer tests.
namespace nativos {
inline constexpr long ErrorDeRed = 11;
inline constexpr long Sintaxis = 102;
inline constexpr long BaseDanada = 824;         // the file's pages do not read back as written
inline constexpr long BaseLlena = 1105;         // no room left to write
inline constexpr long ColumnaNoExiste = 207;
inline constexpr long TablaNoExiste = 208;
inline constexpr long NuloNoPermitido = 515;
inline constexpr long ClaveForanea = 547;
inline constexpr long BloqueoAgotado = 1222;
inline constexpr long IndiceUnicoDuplicado = 2601;
inline constexpr long ClaveDuplicada = 2627;
inline constexpr long SentenciaTerminada = 3621;
inline constexpr long CommitSinBegin = 3902;
inline constexpr long BaseSoloLectura = 3906;  // the database may only be read
inline constexpr long RollbackSinBegin = 3903;
inline constexpr long BaseNoDisponible = 4060;
inline constexpr long DivisionPorCero = 8134;
inline constexpr long Truncado = 8152;
}

} // namespace ado
