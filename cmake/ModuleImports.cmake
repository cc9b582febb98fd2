# Writes a linker dynamic list of every symbol MODULE leaves undefined, so an
# executable that holds the core exports exactly what the module takes from it
# (names it does not define are ignored by the linker).
# Usage: cmake -DMODULE=lib.so -DNM=nm -DOUT=list -P ModuleImports.cmake
execute_process(COMMAND ${NM} -D --undefined-only --format=posix ${MODULE}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(text "{\n")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^[^ ]+" name "${line}")
  if(name)
    # Versioned names (name@VERSION) come from system libraries.
    string(FIND "${name}" "@" at)
    if(at EQUAL -1)
      string(APPEND text "  ${name};\n")
    endif()
  endif()
endforeach()
string(APPEND text "};\n")
file(WRITE ${OUT}.tmp "${text}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
