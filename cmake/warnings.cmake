# Warning flags for every target the project builds, set per target so that a library brought in from
# outside keeps its own. The same flags on g++ and clang; MARISOT_WERROR (on in CI) makes them errors.
option(MARISOT_WERROR "Treat compiler warnings as errors" OFF)

function(marisot_warnings_in dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_compile_options(${t} PRIVATE -Wall -Wextra $<$<BOOL:${MARISOT_WERROR}>:-Werror>)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d ${subdirs})
    marisot_warnings_in(${d})
  endforeach()
endfunction()
