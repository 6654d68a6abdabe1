# The cloud client's sources, included by this folder's CMakeLists.
set(TALVERY_CLOUD_CLIENT_SOURCES
  json_connection.cpp
  json_pacote.cpp
  json_token.cpp
  token.cpp
)
set(TALVERY_CLOUD_CLIENT_LIBS talvery_http talvery_persistence)
