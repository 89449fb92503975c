/*
 * Fills the instrument through a chain of reads: the class index leads to the security index, and
 * that one to the step and decimals, so the reads must keep this order.
 */
#include "app/contract_lookup.h"

#include "app/instrument_table.h"

namespace velkor {

void LookUpContract(const Reading& reading, std::uint64_t generation, const std::string& class_code,
                    Instrument& instrument) {
  instrument.ClassIndex = reading.ClassIndex(class_code);
  instrument.SecIndex = reading.SecurityIndex(instrument.ClassIndex, instrument.SecCode);
  instrument.PriceStep = reading.PriceStep(instrument.SecIndex);
  instrument.PriceScale = PriceScaleForDecimals(reading.PriceDecimals(instrument.SecIndex));
  instrument.TerminalGeneration = generation;
}

}  // namespace velkor
