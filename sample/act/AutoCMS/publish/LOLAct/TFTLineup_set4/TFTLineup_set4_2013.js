define(function(){return {"line_id":"2013","line_name":"星川游侠"};});/* zandrel offline sample */
