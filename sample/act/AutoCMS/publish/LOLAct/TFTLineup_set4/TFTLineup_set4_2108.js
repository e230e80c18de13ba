define(function(){return {"line_id":"2008","line_name":"月华游侠"};});/* zandrel offline sample */
