/*
 * Opens the library and binds its functions, returning either a complete table or an empty one
 * that names the problem.
 */
#include <memory>

#include "gateway/trans2quik_api.h"
#include "platform/dynamic_library.h"

namespace velkor {

Trans2QuikApi LoadTrans2QuikApi(const std::string& dll_path) {
  std::shared_ptr<const platform::DynamicLibrary> library =
      platform::DynamicLibrary::Open(dll_path);
  Trans2QuikApi api;
  if (!library) {
    api.problem = Trans2QuikProblem::kNotLoadable;
    return api;
  }
  api = BindTrans2QuikApi([&library](const std::string& name) { return library->Find(name); });
  if (!api.Complete()) {
    // Discards functions already bound, since the library is released on return.
    api = {};
    api.problem = Trans2QuikProblem::kIncomplete;
    return api;
  }
  // Keeps the library held alongside its functions.
  api.library = std::move(library);
  return api;
}

}  // namespace velkor
