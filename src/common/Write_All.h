#pragma once
// Writing a whole buffer to an open file descriptor, however the system splits it up.

#include <QByteArray>

// Writes all of data to fd. False, with errno set, on the first failed write.
bool Write_All(int fd, const QByteArray& data);
