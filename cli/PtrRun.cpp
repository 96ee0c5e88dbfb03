// --ptr: a zone file's PTR records for the addresses of the operands.
#include "ReverseOutput.h"
#include "Runs.h"

int RunPtr(const TCommand& command, TResults& results) {
    TPtrTemplate names;
    names.Read(command.PtrTemplate); // read and accepted by ReadCommand
    WritePtrRecords(results.Out(), names, command.Operands, command.Check);
    return Finish(results.Out(), ExitOk);
}
