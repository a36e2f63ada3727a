# cmake -DROOT=<source dir> -P CheckIncludes.cmake
# Fails when an #include in src/, tests/ or bench/ climbs out of its directory ("../") or names
# a file by its absolute path: either would reach a header past the include roots that keep the
# parts of the code apart (CMakeLists.txt).
set(bad)
foreach(top src tests bench)
  file(GLOB_RECURSE files ${ROOT}/${top}/*.h ${ROOT}/${top}/*.cpp)
  foreach(f IN LISTS files)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
      if(line MATCHES "include[ \t]*[\"<]([^\">]*)[\">]")
        set(path ${CMAKE_MATCH_1})
        if(path MATCHES "(^|/)\\.\\.(/|$)" OR path MATCHES "^/" OR path MATCHES "\\\\")
          file(RELATIVE_PATH rel ${ROOT} ${f})
          list(APPEND bad "${rel}: ${line}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "includes that climb out of their directory or name an absolute path:\n  ${text}")
endif()
