#pragma once
// Placeholder until the automatic exit engine lands.
namespace velkor {
class TTaketread {};
}  // namespace velkor
